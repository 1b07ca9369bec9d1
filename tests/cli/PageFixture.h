#pragma once

#include "platform/text/CodePage.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// A fresh temporary folder per test, with helpers to write and read pages in it.
class PageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '-';
        // Per process too: the same tests of another checkout may run at the same time.
        dir = std::filesystem::temp_directory_path() /
              ("rowquill-cli-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    std::string writePage(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    static std::string readFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int fileCount() const {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(dir),
                                              std::filesystem::directory_iterator()));
    }

    std::filesystem::path dir;
};

// UTF-8 text as Shift-JIS bytes.
inline std::string sjis(const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(rowquill::fromUtf8(utf8, rowquill::Encoding::ShiftJis, out)) << utf8;
    return out;
}
