/*
 * Builds the world each benchmark flies and runs the benchmark library around it, with Bullet's
 * counter installed before any benchmark builds a world.
 */
#include "bench_support.h"

#include <filesystem>

#include <benchmark/benchmark.h>
#include <osgDB/Registry>
#include <osgViewer/Viewer>

#include "counting_allocator.h"
#include "world/world.h"

World* runFolderWorld()
{
    // This changes the whole process, so relative names such as level/6_1.bin resolve here
    // afterwards.
    std::filesystem::current_path(QUELON_RUN_DIR);
    osg::ref_ptr<osgDB::Options> options = new osgDB::Options;
    options->setObjectCacheHint(osgDB::Options::CACHE_ALL);
    osgDB::Registry::instance()->setOptions(options);
    auto* viewer = new osgViewer::Viewer;
    // This reference is never given back, so the viewer lives until the process ends.
    viewer->ref();
    viewer->setUpViewerAsEmbeddedInWindow(0, 0, 800, 450);
    viewer->setSceneData(new osg::Group);
    return new World(viewer);
}

int runBenchmarks(int argc, char** argv)
{
    countBulletAllocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
