// quelon-contact-sheet [run folder] [output PNG]: draws every model of the run folder (the
// archive data/a.osga and the models beside it in data/) into one grid of labelled cells,
// with the game's outlined look, and writes it as a PNG (default contact_sheet.png in the
// working folder). Prints one line per cell: "name x y width height", in pixels from the
// image's bottom left. Needs an X display.
#include <osg/ComputeBoundsVisitor>
#include <osg/Geode>
#include <osg/LightSource>
#include <osg/LineWidth>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osgDB/Archive>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>
#include <osgText/Text>
#include <osgViewer/Viewer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Cells fill this many columns; the number of rows follows from the number of models.
const int columns = 8;
const int cellSize = 224;
// Height of the strip under each picture. The name's baseline sits 18 pixels above the cell's
// bottom and the size's 4 pixels, so both lines must fit in here.
const int labelHeight = 34;
const osg::Vec4 background(0.8f, 0.82f, 0.86f, 1);

// A model's place in the grid. x and y are the bottom left corner of the whole cell in image
// pixels, label strip included, so the picture itself starts labelHeight higher.
struct Cell {
    std::string name;
    int x, y;
};

// Every model the game can load: the archive's entries, then the models outside it.
std::vector<std::string> modelNames()
{
    std::vector<std::string> names;
    osg::ref_ptr<osgDB::Archive> archive = osgDB::openArchive("data/a.osga", osgDB::ReaderWriter::READ);
    // A missing archive is passed over without a message; main reports an error only if the loose
    // models are missing too.
    if (archive) {
        osgDB::Archive::FileNameList files;
        archive->getFileNames(files);
        for (const std::string& file : files)
            names.push_back("data/a.osga/" + file);
    }
    std::vector<std::string> loose;
    if (std::filesystem::is_directory("data"))
        for (const auto& entry : std::filesystem::directory_iterator("data")) {
            // The archive sits in the same folder, but its extension is .osga, so it is not taken
            // for a loose model. The comparison is case-sensitive.
            const std::string extension = entry.path().extension().string();
            if (extension == ".osg" || extension == ".ive")
                loose.push_back("data/" + entry.path().filename().string());
        }
    // Directory order is unspecified, so sorting keeps the grid the same from run to run. The two
    // lists are sorted apart to keep the archive's models first.
    std::sort(names.begin(), names.end());
    std::sort(loose.begin(), loose.end());
    names.insert(names.end(), loose.begin(), loose.end());
    return names;
}

// The model twice, as the game hangs it: filled, pushed back a little, and as black lines.
osg::ref_ptr<osg::Group> outlined(osg::Node* model)
{
    // Both groups hold the same node, not a copy. The two looks come only from the state sets
    // above it, so nothing may be changed on the model itself for one of them.
    osg::ref_ptr<osg::Group> both = new osg::Group;
    osg::ref_ptr<osg::Group> filled = new osg::Group;
    filled->addChild(model);
    // The lines lie exactly on the filled faces. Pushing the fill deeper lets them win the depth
    // test instead of flickering through it. OVERRIDE keeps the model's own state from undoing
    // this.
    filled->getOrCreateStateSet()->setAttributeAndModes(
        new osg::PolygonOffset(1, 1), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    osg::ref_ptr<osg::Group> lines = new osg::Group;
    lines->addChild(model);
    osg::StateSet* state = lines->getOrCreateStateSet();
    state->setAttributeAndModes(
        new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
        osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    state->setAttributeAndModes(new osg::LineWidth(1),
                                osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    // Lighting is on in cellCamera, so a plain colour would not count. With all four material
    // terms black, no light can brighten the lines.
    osg::ref_ptr<osg::Material> black = new osg::Material;
    const osg::Vec4 colour(0, 0, 0, 1);
    black->setAmbient(osg::Material::FRONT_AND_BACK, colour);
    black->setDiffuse(osg::Material::FRONT_AND_BACK, colour);
    black->setSpecular(osg::Material::FRONT_AND_BACK, colour);
    black->setEmission(osg::Material::FRONT_AND_BACK, colour);
    state->setAttributeAndModes(black, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    both->addChild(filled);
    both->addChild(lines);
    return both;
}

// A camera drawing one model into its cell, seen from ahead, to the right and above.
osg::ref_ptr<osg::Camera> cellCamera(osg::Node* model, const Cell& cell, int order)
{
    osg::ComputeBoundsVisitor bounds;
    model->accept(bounds);
    const osg::BoundingBox& box = bounds.getBoundingBox();
    // The floor keeps a model that is a single point from giving a zero distance and a near plane
    // at 0.
    const float radius = std::max(box.radius(), 0.01f);
    const double fov = 30;
    // A sphere of this radius just touches the sides of the view cone at radius / sin(15°), about
    // 3.86 radii away; the extra 5% leaves a margin. At about 4.06 radii, the near and far planes
    // below fall near 2.56 and 5.56 radii, in front of the eye and clear of the model.
    const double distance = radius / std::sin(osg::DegreesToRadians(fov / 2)) * 1.05;
    osg::Vec3d direction(-0.55, 0.45, -0.75);
    direction.normalize();

    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    // Absolute, so the viewer's own pixel projection is not multiplied into this one.
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setRenderOrder(osg::Camera::POST_RENDER, order);
    // Depth only: clearing colour as well would replace the background laid down by the viewer's
    // camera.
    camera->setClearMask(GL_DEPTH_BUFFER_BIT);
    camera->setViewport(cell.x, cell.y + labelHeight, cellSize, cellSize);
    camera->setProjectionMatrixAsPerspective(fov, 1, distance - radius * 1.5, distance + radius * 1.5);
    camera->setViewMatrixAsLookAt(box.center() + direction * distance, box.center(),
                                  osg::Vec3d(0, 1, 0));
    // A light over the viewer's shoulder, fixed to the eye.
    osg::ref_ptr<osg::LightSource> light = new osg::LightSource;
    light->setReferenceFrame(osg::LightSource::ABSOLUTE_RF);
    light->getLight()->setLightNum(0);
    // A w of 0 makes the light directional, so large and small models are shaded alike.
    light->getLight()->setPosition(osg::Vec4(0.3f, 0.35f, 1, 0));
    light->getLight()->setAmbient(osg::Vec4(0.35f, 0.35f, 0.35f, 1));
    light->getLight()->setDiffuse(osg::Vec4(0.9f, 0.9f, 0.9f, 1));
    // Switches the light on in the camera's state, from which the model inherits it. The viewer
    // runs with NO_LIGHT, so lighting has to be enabled here too.
    light->setStateSetModes(*camera->getOrCreateStateSet(), osg::StateAttribute::ON);
    camera->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::ON);
    camera->addChild(light);
    camera->addChild(outlined(model));
    return camera;
}

// Gives the model's extents along x, y and z in its own units. A box from -1 to 1, 0 to 0.5 and -3
// to 3 reads "2.0 x 0.5 x 6.0".
std::string sizeText(osg::Node* model)
{
    osg::ComputeBoundsVisitor bounds;
    model->accept(bounds);
    const osg::BoundingBox& box = bounds.getBoundingBox();
    char text[64];
    std::snprintf(text, sizeof text, "%.1f x %.1f x %.1f", box.xMax() - box.xMin(),
                  box.yMax() - box.yMin(), box.zMax() - box.zMin());
    return text;
}

// Places text with the middle of its baseline at x, y. The labels camera maps one unit to one
// pixel, so size is in pixels too. The font path is relative to the run folder, which main must
// have entered first.
osg::ref_ptr<osgText::Text> label(const std::string& text, float x, float y, float size)
{
    osg::ref_ptr<osgText::Text> label = new osgText::Text;
    label->setFont("data/komatuna-p.ttf");
    label->setCharacterSize(size);
    label->setColor(osg::Vec4(0.1f, 0.1f, 0.14f, 1));
    label->setAlignment(osgText::Text::CENTER_BASE_LINE);
    label->setPosition(osg::Vec3(x, y, 0));
    label->setText(text);
    return label;
}

// Tries a pbuffer, then an undecorated window with the same traits. The result is null if neither
// can be made, and the caller must check it.
osg::ref_ptr<osg::GraphicsContext> offscreenContext(int width, int height)
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->readDISPLAY();
    traits->setUndefinedScreenDetailsToDefaultScreen();
    traits->width = width;
    traits->height = height;
    // No alpha channel: Mesa's software pbuffer with one does not match the screen's visual.
    traits->red = traits->green = traits->blue = 8;
    traits->depth = 24;
    traits->doubleBuffer = false;
    traits->pbuffer = true;
    osg::ref_ptr<osg::GraphicsContext> context = osg::GraphicsContext::createGraphicsContext(traits);
    if (context)
        return context;
    // No pbuffer: a plain window works as well.
    traits->pbuffer = false;
    traits->windowDecoration = false;
    traits->doubleBuffer = true;
    return osg::GraphicsContext::createGraphicsContext(traits);
}

} // namespace

int main(int argc, char** argv)
{
    // Resolved before the working folder changes below; otherwise a relative output path would end
    // up inside the run folder.
    const std::filesystem::path output =
        std::filesystem::absolute(argc > 2 ? argv[2] : "contact_sheet.png");
    if (argc > 1)
        std::filesystem::current_path(argv[1]);

    std::vector<std::pair<std::string, osg::ref_ptr<osg::Node>>> models;
    // Everything is loaded before the layout starts, because the image height depends on the
    // count. One unreadable model ends the run, so a sheet is never written with gaps.
    for (const std::string& name : modelNames()) {
        osg::ref_ptr<osg::Node> model = osgDB::readNodeFile(name);
        if (!model) {
            std::cerr << "quelon-contact-sheet : cannot read " << name << std::endl;
            return 1;
        }
        models.emplace_back(name, model);
    }
    if (models.empty()) {
        std::cerr << "quelon-contact-sheet : no models under data/" << std::endl;
        return 1;
    }

    // Rounds up: 17 models take (17 + 7) / 8 = 3 rows, which makes an image of 1792 by 774 pixels.
    const int rows = (static_cast<int>(models.size()) + columns - 1) / columns;
    const int width = columns * cellSize, height = rows * (cellSize + labelHeight);
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::Camera> labels = new osg::Camera;
    labels->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    labels->setProjectionMatrixAsOrtho2D(0, width, 0, height);
    labels->setViewMatrix(osg::Matrix::identity());
    labels->setClearMask(0);
    // The cells use orders 0 to size - 1, so this camera draws last. The labels land on top, and
    // the image attached to it below receives the finished sheet.
    labels->setRenderOrder(osg::Camera::POST_RENDER, static_cast<int>(models.size()));
    labels->setViewport(0, 0, width, height);
    labels->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    osg::ref_ptr<osg::Geode> texts = new osg::Geode;
    labels->addChild(texts);

    for (std::size_t i = 0; i < models.size(); ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Rows count from the top but y from the bottom. With 3 rows, row 0 starts at 774 - 258 =
        // 516 and row 2 at 0.
        const Cell cell{models[i].first, column * cellSize,
                        height - (row + 1) * (cellSize + labelHeight)};
        root->addChild(cellCamera(models[i].second, cell, static_cast<int>(i)));
        const std::string name = models[i].first.substr(models[i].first.rfind('/') + 1);
        // Long names shrink to fit their cell.
        const float nameSize = std::min(14.0f, (cellSize - 8) / (0.6f * name.size()));
        texts->addDrawable(label(name, cell.x + cellSize / 2.0f, cell.y + 18, nameSize));
        texts->addDrawable(label(sizeText(models[i].second), cell.x + cellSize / 2.0f, cell.y + 4, 11));
        std::cout << models[i].first << ' ' << cell.x << ' ' << cell.y << ' ' << cellSize << ' '
                  << cellSize + labelHeight << '\n';
    }
    root->addChild(labels);

    osg::ref_ptr<osg::GraphicsContext> context = offscreenContext(width, height);
    if (!context) {
        std::cerr << "quelon-contact-sheet : no OpenGL context (is DISPLAY set?)" << std::endl;
        return 1;
    }
    osg::ref_ptr<osg::Image> sheet = new osg::Image;
    sheet->allocateImage(width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    // Has OSG copy the drawn pixels into the image once this camera is done.
    labels->attach(osg::Camera::COLOR_BUFFER, sheet.get());

    osgViewer::Viewer viewer;
    // With one thread, frame() returns only after the drawing and the copy are done, so the pixels
    // can be read straight afterwards.
    viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
    viewer.setLightingMode(osg::View::NO_LIGHT);
    // Set before realize(), which would otherwise open windows of its own.
    viewer.getCamera()->setGraphicsContext(context);
    viewer.getCamera()->setViewport(0, 0, width, height);
    viewer.getCamera()->setClearColor(background);
    viewer.getCamera()->setProjectionMatrixAsOrtho2D(0, width, 0, height);
    viewer.setCameraManipulator(nullptr);
    viewer.setSceneData(root);
    viewer.realize();
    viewer.frame();

    // The sheet is seen against the background, so it is written opaque.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sheet->data(x, y)[3] = 255;
    if (!osgDB::writeImageFile(*sheet, output.string())) {
        std::cerr << "quelon-contact-sheet : cannot write " << output << std::endl;
        return 1;
    }
    return 0;
}
