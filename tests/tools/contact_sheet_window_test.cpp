// The contact sheet of every generated model, drawn under Xvfb and kept in the test
// artifacts for people to look at.
#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/ReadFile>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"

TEST(ContactSheet, DrawsEveryModelIntoItsLabelledCell)
{
    TempFolder working;
    std::filesystem::create_directory_symlink(std::filesystem::path(QUELON_RUN_DIR) / "data",
                                              working.path() / "data");
    ChildProcess::Launch launch;
    launch.program = QUELON_CONTACT_SHEET;
    launch.folder = working.path().string();
    launch.environment = {{"LIBGL_ALWAYS_SOFTWARE", "1"}};
    launch.stdoutPath = working.file("cells");
    launch.stderrPath = working.file("errors");
    ChildProcess sheet(launch);
    ASSERT_EQ(sheet.waitForExit(120), 0) << readWholeFile(working.path() / "errors");

    const std::filesystem::path kept =
        std::filesystem::path(QUELON_ARTIFACT_DIR) / "contact_sheet.png";
    std::filesystem::copy_file(working.path() / "contact_sheet.png", kept,
                               std::filesystem::copy_options::overwrite_existing);
    osg::ref_ptr<osg::Image> image = osgDB::readImageFile(kept.string());
    ASSERT_TRUE(image);

    // One line per cell: the model's file, then its cell in pixels from the bottom left.
    std::istringstream cells(readWholeFile(working.path() / "cells"));
    std::string name;
    int x, y, width, height, count = 0;
    const unsigned char* corner = image->data(0, image->t() - 1);
    while (cells >> name >> x >> y >> width >> height) {
        SCOPED_TRACE(name);
        ++count;
        ASSERT_LE(x + width, image->s());
        ASSERT_LE(y + height, image->t());
        // Something other than the background is drawn over a good part of the cell.
        int drawn = 0;
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column) {
                const unsigned char* pixel = image->data(column, row);
                if (std::abs(pixel[0] - corner[0]) + std::abs(pixel[1] - corner[1]) +
                        std::abs(pixel[2] - corner[2]) > 40)
                    ++drawn;
            }
        EXPECT_GT(drawn, width * height / 50);
    }
    EXPECT_GT(count, 40);
}
