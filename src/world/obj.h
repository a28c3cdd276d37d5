#pragma once

#include <istream>
#include <ostream>
#include <string>

#include <osg/AnimationPath>
#include <osg/MatrixTransform>
#include <osg/Vec4>
#include <yaml-cpp/yaml.h>

// Base of every object a level file places: a transform with a model, an optional keyframe
// path and the type name the level file knows its class by.
class Obj : public osg::MatrixTransform {
public:
    explicit Obj(const osg::Matrixd& matrix);
    Obj(const osg::Matrixd& matrix, const std::string& modelFile);
    Obj(const Obj& other);

    virtual osg::Node* getBodyNode();
    virtual Obj* clone();
    virtual void reset();
    virtual void restore();
    virtual void update(float dt);
    virtual bool isSelectable();
    virtual std::string getType();
    virtual void writeRecord(std::ostream& out);
    virtual void writeYaml(YAML::Emitter& out);
    virtual void readRecord(std::istream& in);
    virtual void readYaml(const YAML::Node& node);
    virtual void loadModel(const std::string& file, osg::Group* parent,
                           const osg::Vec4& outlineColour);

    std::string getModelFile() const { return modelFile; }
    osg::AnimationPath* getAnimationPath() const { return animationPath.get(); }
    // Also places the object at the path's pose at time 0.
    void setAnimationPath(osg::AnimationPath* path);

protected:
    // The transform block that ends every record: a fixed pose or keyframes.
    void readTransform(std::istream& in);
    void writeTransform(std::ostream& out);
    // "frames", or "orientation", "position" and "scale".
    void readTransformYaml(const YAML::Node& node);
    void writeTransformYaml(YAML::Emitter& out);
    // Reads a model through the reader's cache, remembering its file name.
    void readModel(const std::string& file);
    // Reads a model and hangs it plainly under this object.
    void attachModel(const std::string& file);

    osg::ref_ptr<osg::Node> model;
    // Set before reading by an object that plays its model's animations: it reads nodes and
    // callbacks of its own, which those animations move, while the geometry stays shared.
    bool ownsModelNodes = false;
    osg::ref_ptr<osg::AnimationPath> animationPath;
    std::string modelFile;
};
