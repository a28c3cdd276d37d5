/*
 * Replays stored fuzz inputs through the reader they belong to, with one parameterised test for
 * each entry of fuzz::kReaders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "in_run_folder.h"
#include "readers.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> keptInputs(const std::string& reader)
{
    std::vector<fs::path> files;
    const fs::path folder = fs::path(QUELON_FUZZ_REGRESSIONS) / reader;
    // A reader without a folder gets an empty list, so its test passes without reading anything.
    // Subfolders are not searched.
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    // The directory iterator promises no order, so sorting keeps the sequence of inputs the same
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Each reader in a working folder that sees the run folder, as the fuzzers run.
class KeptInputs : public testing::TestWithParam<fuzz::Reader>, public InRunFolder {};

TEST_P(KeptInputs, EveryInputThatOnceFoundAFaultReadsSoundly)
{
    for (const fs::path& file : keptInputs(GetParam().name)) {
        SCOPED_TRACE(file.string());
        const std::string bytes = readWholeFile(file);
        EXPECT_NO_THROW(GetParam().read(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
}

// A reader's name serves as both its folder and its test suffix, so it must be unique and use only
// characters that GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Fuzz, KeptInputs, testing::ValuesIn(fuzz::kReaders),
                         [](const testing::TestParamInfo<fuzz::Reader>& info) { return std::string(info.param.name); });

}  // namespace
