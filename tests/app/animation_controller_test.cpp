/*
 * Checks that animations stored in a model can be found, copied and played by name. The model
 * tests build a small door scene, write it to a temporary folder and read it back, so the finder
 * and the controller work on what the osgDB serializers produce. The controller is then judged
 * through its manager, or through the translation target that the door's updater reads. Warnings
 * are caught by swapping the library's global notify handler and level for the length of a scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <osg/MatrixTransform>
#include <osg/Notify>
#include <osgAnimation/BasicAnimationManager>
#include <osgAnimation/Channel>
#include <osgAnimation/Target>
#include <osgAnimation/StackedTranslateElement>
#include <osgAnimation/UpdateMatrixTransform>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>

#include "app/animation_controller.h"
#include "app/animation_manager_finder.h"
#include "support/temp_folder.h"

namespace {

using Names = std::vector<std::string>;

// Builds a one-second linear slide along y, from 0 to height. The target name "door" and the
// channel name "translate" must match the updater and its stacked element in
// writeAndReadDoorModel, because osgAnimation links channels to targets by these two strings.
osgAnimation::Animation* slideAnimation(const std::string& name, float height)
{
    auto* channel = new osgAnimation::Vec3LinearChannel;
    channel->setName("translate");
    channel->setTargetName("door");
    auto* keys = channel->getOrCreateSampler()->getOrCreateKeyframeContainer();
    keys->push_back(osgAnimation::Vec3Keyframe(0.0, osg::Vec3(0.0f, 0.0f, 0.0f)));
    keys->push_back(osgAnimation::Vec3Keyframe(1.0, osg::Vec3(0.0f, height, 0.0f)));

    // Nothing holds a reference yet when this is returned; registerAnimation takes the first one.
    auto* animation = new osgAnimation::Animation;
    animation->setName(name);
    animation->addChannel(channel);
    return animation;
}

// A door whose root drives two animations; "idle" is registered before "close".
osg::ref_ptr<osg::Node> writeAndReadDoorModel(const TempFolder& folder)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    auto* door = new osg::MatrixTransform;
    door->setName("door");
    auto* updater = new osgAnimation::UpdateMatrixTransform("door");
    // The channel writes into this element. Without an element of that name, linking would find no
    // target and the door would not move.
    updater->getStackedTransforms().push_back(new osgAnimation::StackedTranslateElement("translate"));
    door->setUpdateCallback(updater);
    root->addChild(door);

    auto* manager = new osgAnimation::BasicAnimationManager;
    manager->registerAnimation(slideAnimation("idle", 0.5f));
    manager->registerAnimation(slideAnimation("close", 2.0f));
    root->setUpdateCallback(manager);

    const std::string file = folder.file("door.osgt");
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. Callers
    // must check the result, since a failed read gives a null pointer.
    EXPECT_TRUE(osgDB::writeNodeFile(*root, file));
    return osgDB::readRefNodeFile(file);
}

// Null when the model has no update callback or one of another type; the model itself must not be
// null.
osgAnimation::BasicAnimationManager* managerOf(osg::Node* model)
{
    return dynamic_cast<osgAnimation::BasicAnimationManager*>(model->getUpdateCallback());
}

// Collects what the scene-graph library writes at warning level while it lives.
class WarningLog : public osg::NotifyHandler {
public:
    void notify(osg::NotifySeverity severity, const char* message) override
    {
        // Smaller values are more severe in osg::NotifySeverity, so this keeps warnings and
        // anything worse.
        if (severity <= osg::WARN) {
            lines.push_back(message);
        }
    }
    std::vector<std::string> lines;
};

class CapturedWarnings {
public:
    // The old handler and level are saved in the initialiser list, before the body replaces them.
    // The ref_ptr keeps the old handler alive while the library no longer refers to it.
    CapturedWarnings()
        : previousHandler_(osg::getNotifyHandler()), previousLevel_(osg::getNotifyLevel()), log_(new WarningLog)
    {
        osg::setNotifyLevel(osg::WARN);
        osg::setNotifyHandler(log_.get());
    }
    // Restoring in the destructor also covers a test that leaves early through an ASSERT, so later
    // tests do not write to this log.
    ~CapturedWarnings()
    {
        osg::setNotifyHandler(previousHandler_.get());
        osg::setNotifyLevel(previousLevel_);
    }
    const std::vector<std::string>& lines() const { return log_->lines; }

private:
    osg::ref_ptr<osg::NotifyHandler> previousHandler_;
    osg::NotifySeverity previousLevel_;
    osg::ref_ptr<WarningLog> log_;
};

} // namespace

TEST(AnimationManagerFinder, CopiesTheFirstManagerAndInstallsItNowhere)
{
    TempFolder folder;
    osg::ref_ptr<osg::Node> model = writeAndReadDoorModel(folder);
    ASSERT_NE(model, nullptr);
    osgAnimation::BasicAnimationManager* original = managerOf(model.get());
    ASSERT_NE(original, nullptr);

    AnimationManagerFinder finder;
    model->accept(finder);
    osg::ref_ptr<osgAnimation::BasicAnimationManager> found = finder.getManager();
    ASSERT_NE(found, nullptr);
    // The finder must hand out a separate object, while the model keeps its own manager as update
    // callback.
    EXPECT_NE(found.get(), original);
    EXPECT_EQ(model->getUpdateCallback(), original);
    ASSERT_EQ(found->getAnimationList().size(), 2u);
    // The copy keeps the order of registration; sorting by name is the controller's work.
    EXPECT_EQ(found->getAnimationList()[0]->getName(), "idle");

    AnimationManagerFinder empty;
    osg::ref_ptr<osg::Group> bare = new osg::Group;
    bare->accept(empty);
    EXPECT_EQ(empty.getManager(), nullptr);
}

TEST(AnimationController, SetupFromModelFileSortsNamesAndDrivesTheModel)
{
    TempFolder folder;
    osg::ref_ptr<osg::Node> model = writeAndReadDoorModel(folder);
    ASSERT_NE(model, nullptr);

    AnimationController controller;
    controller.setupFromNode(model.get());
    EXPECT_EQ(controller.names(), (Names{"close", "idle"}));
    osgAnimation::BasicAnimationManager* manager = controller.getManager();
    ASSERT_NE(manager, nullptr);

    // Linked to the door: advancing the manager moves the door's translation, and a finished
    // animation holds its last pose.
    auto* updater = dynamic_cast<osgAnimation::UpdateMatrixTransform*>(
        model->asGroup()->getChild(0)->getUpdateCallback());
    ASSERT_NE(updater, nullptr);
    auto* doorTranslation =
        dynamic_cast<osgAnimation::Vec3Target*>(updater->getStackedTransforms()[0]->getTarget());
    ASSERT_NE(doorTranslation, nullptr);
    controller.play("close");
    // The slide goes from 0 to 2 in one second, so at 0.5 the door is at 1.0. At 5.0, long past
    // the last key, it stays at 2.0 and still counts as playing.
    manager->update(0.5);
    EXPECT_NEAR(doorTranslation->getValue().y(), 1.0f, 1e-5f);
    manager->update(5.0);
    EXPECT_NEAR(doorTranslation->getValue().y(), 2.0f, 1e-5f);
    EXPECT_TRUE(manager->isPlaying("close"));
    EXPECT_FALSE(manager->isPlaying("idle"));
}

TEST(AnimationController, PlaysAndStopsKnownNamesOnly)
{
    // No model is needed here, because playing and stopping by name work without linked targets.
    osg::ref_ptr<osgAnimation::BasicAnimationManager> manager = new osgAnimation::BasicAnimationManager;
    manager->registerAnimation(slideAnimation("idle", 0.5f));
    manager->registerAnimation(slideAnimation("close", 2.0f));

    AnimationController controller;
    EXPECT_TRUE(controller.setManager(manager.get()));
    EXPECT_TRUE(controller.play("close"));
    EXPECT_TRUE(manager->isPlaying("close"));
    EXPECT_FALSE(manager->isPlaying("idle"));
    EXPECT_TRUE(controller.stop("close"));
    EXPECT_FALSE(manager->isPlaying("close"));

    // "open" is not registered, yet both calls answer true; what shows that it was ignored is that
    // neither known animation plays.
    EXPECT_TRUE(controller.play("open"));
    EXPECT_TRUE(controller.stop("open"));
    EXPECT_FALSE(manager->isPlaying("close"));
    EXPECT_FALSE(manager->isPlaying("idle"));

    // Asking for an unknown name must not have added an entry: names follow the animations.
    controller.setManager(manager.get());
    EXPECT_EQ(controller.names(), (Names{"close", "idle"}));
}

TEST(AnimationController, WithoutManagerWarnsOnceAndDoesNothing)
{
    CapturedWarnings warnings;
    osg::ref_ptr<osg::Group> bare = new osg::Group;
    bare->addChild(new osg::Group);

    AnimationController controller;
    // Tried before any setup and again after a setup that finds nothing: there is no manager
    // either time, and the calls still answer true without a warning of their own.
    EXPECT_TRUE(controller.play("idle"));
    EXPECT_TRUE(controller.stop("idle"));
    controller.setupFromNode(bare.get());
    EXPECT_TRUE(controller.play("idle"));
    EXPECT_TRUE(controller.stop("idle"));

    EXPECT_TRUE(controller.names().empty());
    // The whole list is compared, so a second line from any of the five calls would fail here.
    EXPECT_EQ(warnings.lines(), (std::vector<std::string>{
                                    "no osgAnimation::AnimationManagerBase found in the subgraph, "
                                    "no animations available\n"}));
}
