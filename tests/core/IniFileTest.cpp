/*
 * Exercises the reading, editing and saving of INI settings. The first tests stay in memory: text
 * is parsed, values are looked up or changed, and the resulting text is compared and often parsed
 * again to show that what was written is what will be read. The tests on the IniFileDisk fixture
 * work in a temporary folder of their own and check what a load or save does to real files: modes,
 * links, failed writes and leftover temporary files. Their common concern is that a save either
 * replaces the file completely or leaves it as it was.
 */
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tintaro;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string. The callers compare with text that is not
// empty, so a missing file still fails their check.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held. The stream is a temporary that dies at the end of the statement,
// which flushes and closes the file before the caller goes on. The mode of a new file depends on
// the umask, so tests that care about it call chmod afterwards.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A fresh folder per test, removed afterwards.
class IniFileDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tintaro-ini-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // Owner rights come back first, since a folder its owner may not write to cannot be
        // emptied.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // Names in the folder other than the given ones: temporary files left behind.
    std::vector<std::string> strays(std::initializer_list<std::string> known) const {
        // Names starting with a dot are listed too, which matters because the temporary files of a
        // save start with one. The order is whatever the file system gives, so a caller expecting
        // several names has to sort them.
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (std::find(known.begin(), known.end(), e.path().filename()) == known.end())
                out.push_back(e.path().filename());
        return out;
    }
    // Set by SetUp. The tests create their files below it, so removing this one folder clears
    // everything.
    fs::path dir;
};

} // namespace

TEST(IniFile, ReadingRules) {
    // Blanks around a value go first, then one matching pair of quotes. So " x " in quotes keeps
    // its inner blanks, ""w"" keeps one pair, and a lone or mismatched quote stays as text. In a
    // section line the name is trimmed and what follows the bracket is ignored. A NUL cuts its
    // value short, but the lines after it are still read.
    const std::string file = "top=before any section\n"
                             "[Window]\n"
                             "Plain=abc\n"
                             "Blanks=  \t a b  \t\n"
                             "Double=\" x \"\n"
                             "Single=' y '\n"
                             "Mismatched=\"z'\n"
                             "OnePair=\"\"w\"\"\n"
                             "Lone=\"\n"
                             "Empty=\n"
                             "EmptyQuoted=\"\"\n"
                             "Equals=a=b\n"
                             "  Spaced Key  =  v  \n"
                             "; Comment=no\n"
                             "# Hash=no\n"
                             "NoEquals\n"
                             "Dup=first\n"
                             "Dup=second\n"
                             "Nul=ab\0cd\n"
                             "[ colors ] trailing text\n"
                             "Main=123456\r\n"
                             "[WINDOW]\n"
                             "Later=found\n"
                             "Plain=shadowed\n"
                             "[Mac]\rOne=1\rTwo=2\r"s; // a NUL inside: kept whole by the s suffix
    const IniFile ini = IniFile::FromString(file);
    // nullopt means there is no such key, while "" means the key is there with nothing after the
    // equals sign. ReadString depends on the difference.
    struct Case {
        const char *section, *key;
        std::optional<std::string> want;
    } cases[] = {
        {"Window", "Plain", "abc"},
        {"window", "PLAIN", "abc"}, // case does not matter
        {"Window", "Blanks", "a b"},
        {"Window", "Double", " x "},
        {"Window", "Single", " y "},
        {"Window", "Mismatched", "\"z'"},
        {"Window", "OnePair", "\"w\""},
        {"Window", "Lone", "\""},
        {"Window", "Empty", ""},
        {"Window", "EmptyQuoted", ""},
        {"Window", "Equals", "a=b"},
        {"Window", "Spaced Key", "v"},
        {"Window", "; Comment", std::nullopt},
        {"Window", "# Hash", std::nullopt},
        {"Window", "NoEquals", std::nullopt},
        {"Window", "Dup", "first"},
        {"Window", "Nul", "ab"},
        {"Window", "top", std::nullopt}, // keys before any section belong to none
        {"Colors", "Main", "123456"},    // no CR left from the CR LF
        {"Window", "Later", "found"},    // the second [Window] is the same section
        {"Window", "Absent", std::nullopt},
        {"Mac", "One", "1"},
        {"Mac", "Two", "2"},
        {"", "top", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadValue(c.section, c.key), c.want) << c.section << "/" << c.key;
    // The default stands in for an absent key, not for an empty value: a user who cleared a
    // setting gets it back empty.
    EXPECT_EQ(ini.ReadString("Window", "Empty", "default"), "");
    EXPECT_EQ(ini.ReadString("Window", "Absent", "default"), "default");
}

TEST(IniFile, ReadsAtMost2047Characters) {
    // The limit counts characters, not bytes. In the last case 2045 x's and two accents make 2047
    // characters in 2049 bytes, so both accents are kept and zzz is dropped.
    struct Case {
        std::string value, want;
    } cases[] = {
        {std::string(2000, 'a'), std::string(2000, 'a')},
        {std::string(2047, 'b'), std::string(2047, 'b')},
        {std::string(3000, 'c'), std::string(2047, 'c')},
        // the quotes go first, then the limit applies to what they held
        {"\"" + std::string(2047, 'd') + "\"", std::string(2047, 'd')},
        // a two-byte character counts once and is never cut
        {std::string(2045, 'x') + "\xC3\xA9\xC3\xA9zzz",
         std::string(2045, 'x') + "\xC3\xA9\xC3\xA9"},
    };
    for (const auto& c : cases) {
        const IniFile ini = IniFile::FromString("[S]\nK=" + c.value + "\n");
        EXPECT_EQ(ini.ReadString("S", "K", ""), c.want) << c.value.size();
    }
    std::string accents;
    // 2100 accents take 4200 bytes; the 2047 that are read take 4094. The line has no line break
    // at its end and must be read all the same.
    for (int i = 0; i < 2100; ++i)
        accents += "\xC3\xA9";
    const std::string read = IniFile::FromString("[S]\nK=" + accents).ReadString("S", "K", "");
    EXPECT_EQ(read, accents.substr(0, 2 * 2047));
}

TEST(IniFile, ParsesIntegers) {
    // The sign comes before the hex prefix: -$10 is -16, but $-1 is refused. The whole text must
    // be a number, so blanks or trailing letters give nullopt. The lowest value needs care because
    // its magnitude is one more than LLONG_MAX: it is valid with a minus and out of range without
    // one.
    struct Case {
        const char* text;
        std::optional<long long> want;
    } cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {"$1F", 31},
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {"9223372036854775807", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"$7FFFFFFFFFFFFFFF", LLONG_MAX},
        {"-0x8000000000000000", LLONG_MIN},
        {"9223372036854775808", std::nullopt},
        {"$8000000000000000", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {" 12", std::nullopt},
        {"$G", std::nullopt},
        {"1e3", std::nullopt},
        {"--1", std::nullopt},
        {"$-1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIniInteger(c.text), c.want) << c.text;
}

TEST(IniFile, ReadsIntegersAndBooleansThroughTheValueRules) {
    // The integer parser itself refuses " 12", yet A reads as 42, because blanks and quotes are
    // taken off the value before it is parsed. In the same way '$FF' gives 255.
    const IniFile ini = IniFile::FromString("[S]\nA= 42 \nB='$FF'\nC=abc\nD=\n"
                                            "T=1\nF=0\nTwo=2\nNeg=-1\nHex0=$0\nWord=yes\n");
    EXPECT_EQ(ini.ReadInteger("S", "A", -1), 42);
    EXPECT_EQ(ini.ReadInteger("S", "B", -1), 255);
    // Text that is no number, an empty value and an absent key all end in the default.
    EXPECT_EQ(ini.ReadInteger("S", "C", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "D", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "Absent", -1), -1);
    struct Case {
        const char* key;
        // A value that parses is true unless it is zero, so 2 and -1 count as true and $0 as
        // false. Word is tried with both defaults to show that "yes" is not understood and the
        // default comes back unchanged.
        bool def, want;
    } bools[] = {{"T", false, true},     {"F", true, false},    {"Two", false, true},
                 {"Neg", false, true},   {"Hex0", true, false}, {"Word", true, true},
                 {"Word", false, false}, {"D", true, true},     {"Absent", false, false}};
    for (const auto& c : bools)
        EXPECT_EQ(ini.ReadBool("S", c.key, c.def), c.want) << c.key;
}

TEST(IniFile, UntouchedFileIsKeptByteForByte) {
    // Covers a byte order mark, mixed line ends, repeated sections and lines that are neither key
    // nor section. The length 11 in the last text takes in the inner NUL and also the literal's
    // closing one, so that text ends in a NUL rather than a line break.
    const std::string texts[] = {
        "",
        "no newline at end",
        "\xEF\xBB\xBF[A]\r\nk=v\r\n\r\n; c\r\n",
        "x=1\n[A]\n[A]\nk = v\n\n\n# c\r\r\n=\n[\n]\n",
        std::string("[A]\nk=a\0b\n", 11),
    };
    for (const auto& t : texts)
        EXPECT_EQ(IniFile::FromString(t).ToString(), t);
}

TEST(IniFile, WritingKeepsEveryOtherLine) {
    // [Window] appears in two places with different case, Left appears twice, and the last line
    // has no line break. Each of these decides where one of the writes below must land.
    IniFile ini = IniFile::FromString("; settings\r\n"
                                      "stray=1\r\n"
                                      "[Window]\r\n"
                                      "  Top = 5\r\n"
                                      "Left=7\r\n"
                                      "Left=8\r\n"
                                      "; about colours\r\n"
                                      "\r\n"
                                      "[Colors]\r\n"
                                      "Main=ABCDEF\r\n"
                                      "[window]\r\n"
                                      "Width=480");
    // Just the value is exchanged: the two leading blanks, the spelling "Top" and the blanks
    // around the equals sign stay.
    EXPECT_TRUE(ini.WriteInteger("WINDOW", "top", -3));     // in place, its spelling kept
    EXPECT_TRUE(ini.WriteInteger("Window", "Left", 9));     // the first one, the one read
    EXPECT_TRUE(ini.WriteInteger("Window", "Width", 640));  // in the second [window]
    EXPECT_TRUE(ini.WriteBool("Window", "Fresh", true));    // after the section's last key
    EXPECT_TRUE(ini.WriteString("Options", "RGBSep", ",")); // new section at the end
    EXPECT_TRUE(ini.WriteBool("Options", "RGBZeros", false));
    // Fresh lands after Left=8, the last key of the first [Window] part, and not after Width in
    // the second. Width's line gains the line break it lacked, or [Options] would be glued to it,
    // and the added lines end in CR LF like the rest of the file.
    EXPECT_EQ(ini.ToString(), "; settings\r\n"
                              "stray=1\r\n"
                              "[Window]\r\n"
                              "  Top = -3\r\n"
                              "Left=9\r\n"
                              "Left=8\r\n"
                              "Fresh=1\r\n"
                              "; about colours\r\n"
                              "\r\n"
                              "[Colors]\r\n"
                              "Main=ABCDEF\r\n"
                              "[window]\r\n"
                              "Width=640\r\n"
                              "[Options]\r\n"
                              "RGBSep=,\r\n"
                              "RGBZeros=0\r\n");
}

TEST(IniFile, NewFileUsesLineFeeds) {
    IniFile ini;
    ini.WriteString("Window", "Top", "1");
    ini.WriteString("Colors", "Main", "ABCDEF");
    // [Colors] already follows by now, so this key has to be inserted further up, below Top, and
    // not appended.
    ini.WriteString("Window", "Left", "2");
    EXPECT_EQ(ini.ToString(), "[Window]\nTop=1\nLeft=2\n[Colors]\nMain=ABCDEF\n");
}

TEST(IniFile, EveryValueReadsBackAsWritten) {
    struct Case {
        // Quotes are added when a value starts or ends with a blank or a quote, since the reader
        // would otherwise trim the blanks or strip a matching pair. 'single' is stored as
        // "'single'", and reading removes just the outer pair. Quotes in the middle, equals signs
        // and semicolons need no such help, and an empty value stays bare.
        std::string value, inFile;
    } cases[] = {
        {"plain", "plain"},
        {" ", "\" \""},
        {"", ""},
        {"  a b  ", "\"  a b  \""},
        {"\t", "\"\t\""},
        {"\"", "\"\"\""},
        {"'", "\"'\""},
        {"\"quoted\"", "\"\"quoted\"\""},
        {"'single'", "\"'single'\""},
        {"a\"", "\"a\"\""},
        {"in\"side", "in\"side"},
        {"a=b", "a=b"},
        {";x", ";x"},
        {"[x]", "[x]"},
        {"\\t", "\\t"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::FromString("[S]\nK=old\nNext=kept\n");
        ASSERT_TRUE(ini.WriteString("S", "K", c.value));
        const std::string text = ini.ToString();
        // The text is checked as well as the value read back, so that a change in quoting shows up
        // even if it would still read correctly.
        EXPECT_EQ(text, "[S]\nK=" + c.inFile + "\nNext=kept\n") << c.value;
        const IniFile again = IniFile::FromString(text);
        EXPECT_EQ(again.ReadValue("S", "K"), c.value) << c.value;
        EXPECT_EQ(again.ReadValue("S", "Next"), "kept") << c.value;
    }
}

TEST(IniFile, LineBreaksAndNulCannotBeStored) {
    IniFile ini = IniFile::FromString("[S]\nK=old\n");
    // The unstorable characters are dropped and the write still succeeds. The length 11 includes
    // the literal's closing NUL, which has to go along with the inner one.
    ASSERT_TRUE(ini.WriteString("S", "K", std::string("a\r\nb\rc\nd\0e", 11)));
    // Written as it stands, this value would start a section [Evil] with a key of its own; with
    // its line breaks gone it remains one line.
    ASSERT_TRUE(ini.WriteString("S", "Injected", "x\n[Evil]\nK=y"));
    const IniFile again = IniFile::FromString(ini.ToString());
    EXPECT_EQ(again.ReadValue("S", "K"), "abcde");
    EXPECT_EQ(again.ReadValue("S", "Injected"), "x[Evil]K=y");
    EXPECT_EQ(again.ReadValue("Evil", "K"), std::nullopt);
    EXPECT_EQ(ini.ToString(), "[S]\nK=abcde\nInjected=x[Evil]K=y\n");
}

TEST(IniFile, RefusesNamesThatCouldNotBeReadBack) {
    // Each name would be read back as something else. An equals sign ends the key early, a leading
    // [, ; or # turns the line into a section or a comment, a closing bracket ends the section
    // name, outer blanks are trimmed, and a line break or NUL cuts the line.
    struct Case {
        std::string section, key;
    } cases[] = {
        {"", "K"},   {"S", ""},    {" S", "K"},  {"S", "K "},
        {"S]", "K"}, {"S", "a=b"}, {"S", "[K"},  {"S", ";K"},
        {"S", "#K"}, {"S\n", "K"}, {"S", "K\r"}, {"S", std::string("K\0", 2)},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::FromString("[S]\nK=v\n");
        EXPECT_FALSE(ini.WriteString(c.section, c.key, "x")) << c.section << "/" << c.key;
        // A refused write must not leave half its work behind, such as an empty new section.
        EXPECT_EQ(ini.ToString(), "[S]\nK=v\n");
    }
}

TEST(IniFile, LargeOrRandomInputStaysUsable) {
    // The seed is fixed, so a failure can be repeated with the same ten million bytes.
    std::mt19937 rng(7);
    std::string random(10'000'000, '\0');
    for (char& c : random)
        c = static_cast<char>(rng());
    const std::string inputs[] = {
        random,
        "[S]\nK=" + std::string(10'000'000, 'v') + "\n",
        std::string(1'000'000, '\n'),
        [] {
            std::string s = "[S]\n";
            for (int i = 0; i < 100'000; ++i)
                s += "k=v\n";
            return s;
        }(),
    };
    // The text must come back unchanged before the write. The new section must then be found again
    // even when the input ends in the middle of a line.
    for (const auto& input : inputs) {
        IniFile ini = IniFile::FromString(input);
        ASSERT_EQ(ini.ToString(), input);
        ini.WriteString("Window", "Width", "480");
        EXPECT_EQ(IniFile::FromString(ini.ToString()).ReadValue("Window", "Width"), "480");
    }
    // The limit applies on reading only: the ten million characters stayed in the file's text, as
    // the loop showed, while the caller gets 2047.
    EXPECT_EQ(IniFile::FromString(inputs[1]).ReadString("S", "K", "").size(), 2047u);
}

TEST_F(IniFileDisk, LoadsMissingAndUnreadableFilesAsEmpty) {
    // A missing file is the normal state before the first save, so it is not a failure. LoadFailed
    // is for something that exists but could not be read, like the folder and the pipe below.
    const IniFile missing = IniFile::Load(dir / "absent.ini");
    EXPECT_FALSE(missing.LoadFailed());
    EXPECT_EQ(missing.ToString(), "");

    const IniFile folder = IniFile::Load(dir);
    EXPECT_TRUE(folder.LoadFailed());
    EXPECT_EQ(folder.ToString(), "");

    // A pipe with no writer must not block the program.
    const fs::path fifo = dir / "pipe.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits until a writer turns up, so a mistake here would
    // show as a hanging test and not as a failed one.
    EXPECT_TRUE(IniFile::Load(fifo).LoadFailed());

    writeFile(dir / "ok.ini", "[S]\nK=v\n");
    const IniFile ok = IniFile::Load(dir / "ok.ini");
    EXPECT_FALSE(ok.LoadFailed());
    EXPECT_EQ(ok.ReadValue("S", "K"), "v");
}

TEST_F(IniFileDisk, SavesAndKeepsPermissions) {
    const fs::path p = dir / "tintaro.ini";
    writeFile(p, "; mine\n[S]\nK=old\n");
    // 0640 differs from the 0600 that a new file gets, so finding it after the save shows that the
    // mode was taken from the old file.
    ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
    IniFile ini = IniFile::Load(p);
    ini.WriteString("S", "K", "new");
    ASSERT_TRUE(ini.Save(p));
    EXPECT_EQ(readFile(p), "; mine\n[S]\nK=new\n");
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The mask removes the file type bits and keeps the permissions with the set-id and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(strays({"tintaro.ini"}).empty());

    const fs::path fresh = dir / "fresh.ini";
    ASSERT_TRUE(ini.Save(fresh));
    EXPECT_EQ(readFile(fresh), ini.ToString());
}

TEST_F(IniFileDisk, SavingThroughALinkReplacesItsTarget) {
    fs::create_directory(dir / "real");
    writeFile(dir / "real" / "t.ini", "[S]\nK=old\n");
    // The target is relative, so it must be resolved from the link's own folder and not from the
    // working directory.
    fs::create_symlink("real/t.ini", dir / "link.ini");
    IniFile ini = IniFile::Load(dir / "link.ini");
    ini.WriteString("S", "K", "new");
    ASSERT_TRUE(ini.Save(dir / "link.ini"));
    // A rename onto the link's own path would put a plain file in its place and leave the target
    // with the old text.
    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    EXPECT_EQ(readFile(dir / "real" / "t.ini"), "[S]\nK=new\n");
}

TEST_F(IniFileDisk, FailedSaveLeavesTheOldFileWhole) {
    const fs::path p = dir / "tintaro.ini";
    const std::string old = "[S]\nK=old\n";
    IniFile ini = IniFile::FromString(old);
    // 4000 bytes, to run well past the limit of 1000 set in the child process below.
    ini.WriteString("S", "K", std::string(4000, 'n'));

    writeFile(p, old);
    ASSERT_EQ(::chmod(p.c_str(), 0444), 0); // made read-only by its user
    // A rename over a file needs write access to its folder, not to the file, so the read-only
    // mode has to be respected by Save itself.
    EXPECT_FALSE(ini.Save(p));
    EXPECT_EQ(readFile(p), old);
    // Write access returns so that the failure in the child comes from the size limit and not from
    // the mode.
    ASSERT_EQ(::chmod(p.c_str(), 0644), 0);

    EXPECT_FALSE(ini.Save(dir / "no-such-folder" / "t.ini"));
    fs::create_directory(dir / "folder.ini");
    EXPECT_FALSE(ini.Save(dir / "folder.ini"));
    EXPECT_TRUE(strays({"tintaro.ini", "folder.ini"}).empty());

    // Past the file-size limit: a failed write, not a killed program.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The limit is set in a child because it holds for a whole process and would hamper the tests
    // that follow. Passing it raises SIGXFSZ, which kills a process by default, so Save has to
    // survive the signal and report the failed write. The child exits with 0 when Save fails as
    // expected, and through _exit, so that it runs none of the test program's own cleanup.
    if (child == 0) {
        rlimit lim{1000, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        ::_exit(ini.Save(p) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by the signal did not exit normally, and the message then names the signal.
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
    EXPECT_EQ(readFile(p), old);
    EXPECT_TRUE(strays({"tintaro.ini", "folder.ini"}).empty());
}

// A writer killed in the middle of a save leaves its temporary file; the next save removes
// it, but never the file of a writer that still runs, nor files of other names or owners.
TEST_F(IniFileDisk, SaveRemovesTemporaryFilesOfDeadWriters) {
    const pid_t dead = ::fork();
    ASSERT_NE(dead, -1);
    if (dead == 0)
        ::_exit(0);
    // Waiting reaps the child. Until then its process id would still exist, and the writer would
    // not count as gone.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    // The name is a dot, the settings file's name, .tmp, the writer's process id and a number.
    // This is the one entry the save should remove.
    const std::string stale = ".tintaro.ini.tmp" + std::to_string(dead) + "-1";
    // The process that started this one is still running, so its id stands for a writer in the
    // middle of a save.
    const std::string live = ".tintaro.ini.tmp" + std::to_string(::getppid()) + "-3";
    const std::string other = ".tintaro.ini.tmpnotapid";
    const std::string otherFile = ".other.ini.tmp" + std::to_string(dead) + "-1";
    for (const std::string& name : {stale, live, other, otherFile})
        writeFile(dir / name, "[S]\nK=old\n");
    // A folder whose name fits and whose writer is gone: it must be left alone, so the name and
    // the id are not enough for removal.
    fs::create_directory(dir / (".tintaro.ini.tmp" + std::to_string(dead) + "-2"));

    IniFile ini;
    ini.WriteString("S", "K", "new");
    ASSERT_TRUE(ini.Save(dir / "tintaro.ini"));
    auto left = strays({"tintaro.ini"});
    std::sort(left.begin(), left.end());
    // All but the stale file. Both lists are sorted because a folder is listed in no fixed order.
    std::vector<std::string> want = {live, other, otherFile,
                                     ".tintaro.ini.tmp" + std::to_string(dead) + "-2"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
}

// A new settings file is the user's alone; a replaced one keeps its mode.
TEST_F(IniFileDisk, NewFileIsPrivate) {
    // Under this umask a file created with the common 0666 would end up as 0644, so 0600 can only
    // come from Save asking for it. The umask belongs to the whole process, which is why the old
    // one is put back after the save.
    const mode_t old = ::umask(022);
    IniFile ini;
    ini.WriteString("S", "K", "v");
    ASSERT_TRUE(ini.Save(dir / "new.ini"));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "new.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// In a folder others can write to, a link planted by another user must neither be read
// nor written through: the file it points to stays as it was.
TEST_F(IniFileDisk, LinkOfAnotherUserIsNeitherReadNorWritten) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    // The test runs as root, who may read this file whatever its mode. The refusal must therefore
    // come from the owner of the link.
    const fs::path victim = dir / "private.txt";
    writeFile(victim, "[S]\nK=secret\n");
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    const fs::path link = dir / "tintaro.ini";
    fs::create_symlink(victim, link);
    // lchown changes the link itself, where chown would follow it and give away the target. The
    // new id differs from that of root, under whom the test runs.
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);

    const IniFile loaded = IniFile::Load(link);
    EXPECT_EQ(loaded.ReadValue("S", "K"), std::nullopt);
    // Reported as a failure, so the caller can tell a refused link from a settings file that does
    // not exist yet.
    EXPECT_TRUE(loaded.LoadFailed());
    IniFile ini;
    ini.WriteString("S", "K", "planted");
    EXPECT_FALSE(ini.Save(link));
    EXPECT_EQ(readFile(victim), "[S]\nK=secret\n");
    // The refused save must not replace the link with a file of its own either.
    EXPECT_TRUE(fs::is_symlink(link));

    // The user's own link is followed as before.
    ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
    EXPECT_EQ(IniFile::Load(link).ReadValue("S", "K"), "secret");
}
