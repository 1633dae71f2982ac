# Tintaro: make run | make test | make test-dev | make bench | make fuzz
# The builds are the presets of CMakePresets.json: dev (build/), san (build-san/), bench
# (build-bench/); each compiles through ccache when it is installed.
FUZZ_SECONDS ?= 60
SMOKE_SECONDS ?= 5
export CTEST_OUTPUT_ON_FAILURE := 1

.PHONY: all build program run test test-dev bench fuzz clean

all: build

build:
	@scripts/install-deps build run
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev

# The program alone: no test program is built before the window shows.
program:
	@scripts/install-deps build run
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev --target tintaro

run: program
	@build/tintaro

# The sanitizer build (clang: ASan + UBSan + leaks) runs every test once, with a short smoke of
# every fuzz target, but the package checks and the whole-program desktop scenarios labelled
# `optimised`; then the program as shipped (g++, optimised) runs the tests labelled `shipped`:
# the arithmetic's exactness, the real program's checks, every desktop scenario and the
# package, ending on ctest's summary. A test that fails is a fault: nothing is run twice.
# `make test-dev` runs every test with g++ as well. docs/TESTING.md says what each label needs.
test:
	@scripts/install-deps build test fuzz
	@cmake --preset san -DTINTARO_FUZZ_SMOKE_SECONDS=$(SMOKE_SECONDS) >/dev/null
	@cmake --build --preset san
	@ctest --preset san --progress
	@cmake --preset dev >/dev/null
	@cmake --build --preset shipped
	@ctest --preset shipped

test-dev:
	@scripts/install-deps build test
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev
	@ctest --preset dev

bench:
	@scripts/install-deps build bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench
	@for b in build-bench/bench/bench_*; do [ -f $$b ] || continue; echo "== $$b"; $$b; done
	@for b in build-bench/bench/guibench_*; do [ -f $$b ] || continue; echo "== $$b"; \
	    scripts/with-xvfb $$b; done
	@for b in build-bench/bench/livebench_*; do [ -f $$b ] || continue; echo "== $$b"; \
	    scripts/with-sway $$b || [ $$? -eq 77 ]; done
	@echo "== bench/desktop/run.sh"; bench/desktop/run.sh build-bench/tintaro

fuzz:
	@scripts/install-deps build fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@scripts/run-fuzz build-san/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-san build-bench

# make install [PREFIX=/usr/local] [DESTDIR=...]: installs the last build (building it first if
# there is none), so `make build && sudo make install` leaves the build folder to its owner.
# make package: the Debian package, build/tintaro_<version>_<arch>.deb.
PREFIX ?= /usr/local
.PHONY: install package

install:
	@[ -x build/tintaro ] || $(MAKE) --no-print-directory build
	@cmake --install build --prefix $(PREFIX) --strip

package: build
	@scripts/install-deps package
	@cd build && cpack -G DEB
