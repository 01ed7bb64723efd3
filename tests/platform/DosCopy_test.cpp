// Dos: CopyFile, the installer's copy: the bytes and the right to run go
// along; a missing source, directory or drive is the DOS error for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/Dos.h"

namespace {

namespace fs = std::filesystem;

TEST(DosCopyTest, CopiesBytesAndModeOrSaysWhatIsMissing) {
    korvel_test::TempDir temp("korvel-copy");
    temp.MapAsDriveC();
    fs::create_directory(temp.Path() / "DEST");
    std::ofstream(temp.Path() / "prog") << "#!/bin/sh\n";
    fs::permissions(temp.Path() / "prog", fs::perms::owner_all);
    std::ofstream(temp.Path() / "DEST" / "prog") << "an older, longer file";

    EXPECT_EQ(Dos::CopyFile("C:\\PROG", "C:\\DEST\\prog"), 0);
    std::ifstream copied(temp.Path() / "DEST" / "prog");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "#!/bin/sh\n");
    EXPECT_EQ(fs::status(temp.Path() / "DEST" / "prog").permissions(), fs::perms::owner_all);

    struct Case {
        const char *from, *to;
        std::int16_t error;
    };
    for (const Case& c : {Case{"C:\\NONE", "C:\\DEST\\NONE", 2}, Case{"C:\\PROG", "C:\\NODIR\\PROG", 3},
                          Case{"Q:\\PROG", "C:\\DEST\\X", 3}, Case{"C:\\DEST", "C:\\DEST2", 2}})
        EXPECT_EQ(Dos::CopyFile(c.from, c.to), c.error) << c.from << " -> " << c.to;
}

}  // namespace
