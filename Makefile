# Tintaro: make run | make test | make bench | make fuzz
BUILD      ?= build
SAN_BUILD  ?= build-san
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 60
SMOKE_SECONDS ?= 5
CMAKE_GEN  := -G Ninja
# A compiler cache makes rebuilds of unchanged files (a second build type, another checkout) quick.
CCACHE     := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
CMAKE_GEN  += -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)
endif
# Paths inside the checkout count as relative, so two clones share cached objects.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CTEST_OUTPUT_ON_FAILURE := 1

.PHONY: all build run test bench fuzz clean

all: build

build:
	@scripts/install-deps build run
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD)

run: build
	@$(BUILD)/tintaro

# The sanitizer build (clang: ASan + UBSan + leaks) runs the tests once more, the package
# checks aside, with a short smoke of every fuzz target; then the normal build runs every
# test, ending on ctest's summary.
test:
	@scripts/install-deps build test fuzz
	@cmake -S . -B $(SAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_CXX_COMPILER=clang++-14 -DTINTARO_SANITIZE=ON -DTINTARO_FUZZ=ON \
	    -DTINTARO_WITH_GUI=ON -DTINTARO_FUZZ_SMOKE_SECONDS=$(SMOKE_SECONDS) >/dev/null
	@cmake --build $(SAN_BUILD)
	@cd $(SAN_BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	    ctest --timeout 900 -j2 --progress -LE packaging
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD)
	@cd $(BUILD) && ctest --timeout 600 -j2

bench:
	@scripts/install-deps build bench
	@cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTINTARO_BENCH=ON \
	    -DTINTARO_WITH_GUI=ON >/dev/null
	@cmake --build $(BENCH_BUILD)
	@for b in $(BENCH_BUILD)/bench/bench_*; do [ -f $$b ] || continue; echo "== $$b"; $$b; done
	@for b in $(BENCH_BUILD)/bench/guibench_*; do [ -f $$b ] || continue; echo "== $$b"; \
	    scripts/with-xvfb $$b; done
	@echo "== bench/desktop/run.sh"; bench/desktop/run.sh $(BENCH_BUILD)/tintaro

fuzz:
	@scripts/install-deps build fuzz
	@cmake -S . -B $(SAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_CXX_COMPILER=clang++-14 -DTINTARO_SANITIZE=ON -DTINTARO_FUZZ=ON \
	    -DTINTARO_WITH_GUI=ON >/dev/null
	@cmake --build $(SAN_BUILD)
	@scripts/run-fuzz $(SAN_BUILD)/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(BENCH_BUILD)

# make install [PREFIX=/usr/local] [DESTDIR=...]: installs the last build (building it first if
# there is none), so `make build && sudo make install` leaves the build folder to its owner.
# make package: the Debian package, $(BUILD)/tintaro_<version>_<arch>.deb.
PREFIX ?= /usr/local
.PHONY: install package

install:
	@[ -x $(BUILD)/tintaro ] || $(MAKE) --no-print-directory build
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: build
	@scripts/install-deps package
	@cd $(BUILD) && cpack -G DEB
