// SPDX-License-Identifier: GPL-3.0-or-later
// Dos: CopyBatch, the installer's copy: the bytes and the right to run go
// along, nothing is replaced before the whole batch is put in place, and a
// missing source, directory or drive, or a full disk, is the DOS error for it.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/Dos.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DosCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp.MapAsDriveC();
        fs::create_directory(temp.Path() / "DEST");
        std::ofstream(temp.Path() / "prog") << "#!/bin/sh\n";
        fs::permissions(temp.Path() / "prog", fs::perms::owner_all);
        std::ofstream(temp.Path() / "DATA") << std::string(10000, 'd');
        std::ofstream(temp.Path() / "DEST" / "prog") << "an older, longer file";
    }
    korvel_test::TempDir temp{"korvel-copy"};
};

TEST_F(DosCopyTest, CopiesBytesAndModeInPlaceOnlyWhenAllAreCopied) {
    {
        Dos::CopyBatch copies;
        ASSERT_EQ(copies.Add("C:\\PROG", "C:\\DEST\\prog"), 0);
        ASSERT_EQ(copies.Add("C:\\DATA", "C:\\DEST\\DATA"), 0);
        EXPECT_EQ(ReadAll(temp.Path() / "DEST" / "prog"), "an older, longer file") << "replaced before the end";
        ASSERT_EQ(copies.PutInPlace(), 0);
    }
    EXPECT_EQ(ReadAll(temp.Path() / "DEST" / "prog"), "#!/bin/sh\n");
    EXPECT_EQ(ReadAll(temp.Path() / "DEST" / "DATA"), std::string(10000, 'd'));
    EXPECT_EQ(fs::status(temp.Path() / "DEST" / "prog").permissions(), fs::perms::owner_all);
    EXPECT_EQ(Names(temp.Path() / "DEST"), (std::vector<std::string>{"DATA", "prog"}));
}

TEST_F(DosCopyTest, ABatchNotPutInPlaceLeavesTheOldFilesAndNoCopy) {
    {
        Dos::CopyBatch copies;
        ASSERT_EQ(copies.Add("C:\\PROG", "C:\\DEST\\prog"), 0);
        ASSERT_EQ(copies.Add("C:\\NONE", "C:\\DEST\\NONE"), 2);
    }
    EXPECT_EQ(ReadAll(temp.Path() / "DEST" / "prog"), "an older, longer file");
    EXPECT_EQ(Names(temp.Path() / "DEST"), std::vector<std::string>{"prog"});
}

TEST_F(DosCopyTest, WhatIsMissingOrRefusedIsItsDosError) {
    struct Case {
        const char *from, *to;
        std::int16_t error;
    };
    Dos::CopyBatch copies;
    for (const Case& c : {Case{"C:\\NONE", "C:\\DEST\\NONE", 2}, Case{"C:\\PROG", "C:\\NODIR\\PROG", 3},
                          Case{"Q:\\PROG", "C:\\DEST\\X", 3}, Case{"C:\\DEST", "C:\\DEST2", 2},
                          Case{"C:\\PROG", "C:\\prog", 5}})  // onto itself
        EXPECT_EQ(copies.Add(c.from, c.to), c.error) << c.from << " -> " << c.to;
}

// In a child: the copy of 10,000 bytes under a 4 KiB file size limit (a
// stand-in for a full disk) must fail as a full disk; 0 when it did.
int CopyBeyondAFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    Dos::CopyBatch copies;
    return copies.Add("C:\\DATA", "C:\\DEST\\DATA") == Rtl::WriteFault ? 0 : 1;
}

TEST_F(DosCopyTest, AFullDiskIsDiskFullAndLeavesNothingBehind) {
    std::ofstream(temp.Path() / "DEST" / "DATA") << "old data";
    EXPECT_EXIT(std::exit(CopyBeyondAFileSizeLimit()), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadAll(temp.Path() / "DEST" / "DATA"), "old data");
    EXPECT_EQ(Names(temp.Path() / "DEST"), (std::vector<std::string>{"DATA", "prog"}));
}

}  // namespace
