// The mode of a file the atomic writer creates: settings stay private, a document gets what the
// umask gives any new file, and a replaced file keeps its own mode either way.
#include "core/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

using namespace tintaro;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory of its own, so a count of its entries sees just what that
// test wrote.
class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the pattern must be a writable string.
        std::string pattern = (fs::temp_directory_path() / "tintaro-atomic.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    static mode_t modeOf(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        // The mask drops the file type and keeps the permission, set-id and sticky bits, so a
        // stray special bit fails the comparison too.
        return st.st_mode & 07777;
    }
    static std::string contentOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    fs::path dir;
};

} // namespace

// A Document's mode is 0666 without the umask's bits: umask 027 gives 0640. A Private file is 0600
// even with umask 000.
TEST_F(AtomicFile, NewFileModeFollowsItsAccess) {
    struct Case {
        mode_t umask;
        NewFileAccess access;
        mode_t mode;
    } cases[] = {
        {022, NewFileAccess::Document, 0644}, {002, NewFileAccess::Document, 0664},
        {077, NewFileAccess::Document, 0600}, {027, NewFileAccess::Document, 0640},
        {000, NewFileAccess::Document, 0666}, {022, NewFileAccess::Private, 0600},
        {000, NewFileAccess::Private, 0600},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path p = dir / ("new" + std::to_string(++n) + ".gpl");
        // The umask belongs to the whole process, so the old one must return before an ASSERT can
        // leave the test.
        const mode_t old = ::umask(c.umask);
        const bool written = WriteFileAtomically(p.string(), "GIMP Palette\n", c.access);
        ::umask(old);
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask);
        ASSERT_TRUE(written);
        EXPECT_EQ(modeOf(p), c.mode);
        EXPECT_EQ(contentOf(p), "GIMP Palette\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), n)
        << "no temporary file left";
}

// Replacing a file keeps the mode its user gave it, whatever the umask and access say.
TEST_F(AtomicFile, ReplacedFileKeepsItsMode) {
    // With umask 022 a new Document would get 0644, so 0600, 0640 and 0604 are the modes that tell
    // a kept mode from a fresh one.
    for (const mode_t mode : {0600u, 0640u, 0604u, 0644u}) {
        const fs::path p = dir / "kept.gpl";
        ASSERT_TRUE(WriteFileAtomically(p.string(), "old\n", NewFileAccess::Private));
        ASSERT_EQ(::chmod(p.c_str(), mode), 0);
        const mode_t old = ::umask(022);
        const bool written = WriteFileAtomically(p.string(), "new\n", NewFileAccess::Document);
        ::umask(old);
        ASSERT_TRUE(written);
        EXPECT_EQ(modeOf(p), mode) << std::oct << mode;
        EXPECT_EQ(contentOf(p), "new\n");
    }
}
