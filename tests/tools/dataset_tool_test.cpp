// The data-set tool run once more, later and into another folder: every file comes out
// byte for byte as in the run folder, so nothing of the time or the place is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

TEST(DatasetTool, WritesTheSameBytesOnEveryRun)
{
    TempFolder run;
    const std::string command = std::string("'") + QUELON_DATASET_TOOL + "' '" + QUELON_ASSET_DIR +
                                "' '" + run.path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.path())) {
        if (!entry.is_regular_file())
            continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), run.path());
        SCOPED_TRACE(relative.string());
        ++files;
        EXPECT_TRUE(readWholeFile(entry.path()) == readWholeFile(std::filesystem::path(QUELON_RUN_DIR) / relative));
    }
    EXPECT_GT(files, 30);
}
