/*
 * Builds a group of enemies of one type in a formation, runs them and pays a bonus once all of
 * them have exploded. They begin as children of the wave at their formation offsets; reset moves
 * them under the level at the wave's position, and restore brings them back. update drives each
 * enemy and then checkCompleted, which may set completed; after that only the guns are updated
 * until the next reset. Records and YAML fill the same fields and then call createEnemies.
 */
#include "enemies/wave.h"

#include <iostream>

#include "enemies/kinds/delaster.h"
#include "enemies/kinds/evader.h"
#include "enemies/kinds/firecracker.h"
#include "enemies/kinds/fish.h"
#include "enemies/kinds/marower.h"
#include "enemies/kinds/resla.h"
#include "enemies/kinds/shinpuu.h"
#include "hero/hud/hud.h"
#include "world/level.h"
#include "world/record_io.h"
#include "world/score.h"
#include "world/stars/collectible_pool.h"
#include "world/world.h"

namespace {

enum EnemyType : int { kResla = 1, kMarower = 2, kFirecracker = 3, kDelaster = 4, kEvader = 5, kFish = 6 };
// The prize of a completed wave floats this far ahead of its farthest kill.
constexpr float kDropAhead = 100.0f;

// The V formations: down the first half, a gap of two at the tip of an even count, up the rest.
osg::Vec3f vStep(int i, int count, float s, float firstArmY)
{
    // Count 4 takes one step along the first arm, one of 2 * s across the tip and one along the
    // second arm; count 3 goes straight from arm to arm.
    if (count % 2 == 0 && i == count / 2 - 1)
        return {2.0f * s, 0.0f, 0.0f};
    if (i < count / 2)
        return {s, firstArmY * s, -firstArmY * s};
    return {s, -firstArmY * s, firstArmY * s};
}

bool isPlaceableCount(int nb)
{
    return nb >= 0 && nb <= Wave::kMaxEnemies;
}

}  // namespace

Wave::Wave(Level* level, const osg::Matrixd& matrix) : Obj(matrix), level(level) {}

Wave::Wave(Level* level, const osg::Matrixd& matrix, int formation, int nb, int enemyType)
    : Obj(matrix), formation(formation), nb(nb), enemy_type(enemyType), level(level)
{
    createEnemies();
}

osg::Node* Wave::getBodyNode()
{
    return this;
}

Obj* Wave::clone()
{
    return new Wave(level, getMatrix(), formation, nb, enemy_type);
}

bool Wave::isSelectable()
{
    return true;
}

std::string Wave::getType()
{
    return "Wave";
}

void Wave::setVisible(bool on)
{
    // Mask 0 hides the wave's own subtree only; enemies that reset has moved under the level are
    // not affected.
    setNodeMask(on ? 1 : 0);
}

Enemy* Wave::createEnemy(int enemyType, Level* level, const osg::Matrixd& matrix)
{
    switch (enemyType) {
    case kResla: return new Resla(level, matrix);
    case kMarower: return new Marower(level, matrix);
    case kFirecracker: return new Firecracker(level, matrix);
    case kDelaster: return new Delaster(level, matrix);
    case kEvader: return new Evader(level, matrix);
    case kFish: return new Fish(level, matrix);
    // Type 0 and unknown numbers build a Shinpuu, so there is no failing case. The new enemy has
    // no parent yet, and the caller must add it to a group to keep it.
    default: return new Shinpuu(level, matrix);
    }
}

std::vector<osg::Vec3f> Wave::formationOffsets(int formation, int nb, int enemyType)
{
    if (!isPlaceableCount(nb))
        return {};
    const double spacing = formation == 0 ? 10.0 : (enemyType == kMarower ? 11.0 : 5.0);
    const float s = static_cast<float>(spacing);
    // a and b are the ends of a row centred on 0: three enemies at spacing 10 run from -10 to 10.
    // e and f are the same for one enemy fewer, the V inside formations 7 and 8.
    const float a = static_cast<float>((1 - nb) * spacing / 2.0);
    const float b = static_cast<float>((nb - 1) * spacing / 2.0);
    const float e = static_cast<float>((2 - nb) * spacing / 2.0);
    const float f = static_cast<float>((nb - 2) * spacing / 2.0);
    osg::Vec3f offset;
    switch (formation) {
    case 0: offset.set(a, 0.0f, 0.0f); break;
    case 1: offset.set(0.0f, a, 0.0f); break;
    case 2: offset.set(a, b, 0.0f); break;
    case 3: offset.set(b, b, 0.0f); break;
    case 4: offset.set(a, b, a); break;
    case 5: offset.set(a, a, b); break;
    case 7: offset.set(e, f, e); break;
    case 8: offset.set(e, e, f); break;
    // Formation 6 and unknown numbers leave every enemy at the wave's origin.
    default: break;
    }
    std::vector<osg::Vec3f> offsets;
    offsets.reserve(static_cast<std::size_t>(nb));
    for (int i = 0; i < nb; ++i) {
        offsets.push_back(offset);
        switch (formation) {
        case 0: offset += osg::Vec3f(s, 0.0f, 0.0f); break;
        case 1: offset += osg::Vec3f(0.0f, s, 0.0f); break;
        case 2: offset += osg::Vec3f(s, -s, 0.0f); break;
        case 3: offset += osg::Vec3f(-s, -s, 0.0f); break;
        case 4: offset += vStep(i, nb, s, -1.0f); break;
        case 5: offset += vStep(i, nb, s, 1.0f); break;
        case 7:
            offset += vStep(i, nb - 1, s, -1.0f);
            // The last enemy leaves the V: four at spacing 5 in formation 7 stand at (-5, 5, -5),
            // (0, 0, 0), (5, 5, -5) and (0, 10, 0).
            if (i == nb - 2)
                offset.set(0.0f, 2.0f * s, 0.0f);
            break;
        case 8:
            offset += vStep(i, nb - 1, s, 1.0f);
            if (i == nb - 2)
                offset.set(0.0f, -2.0f * s, 0.0f);
            break;
        default: break;
        }
    }
    return offsets;
}

void Wave::createEnemies()
{
    if (!isPlaceableCount(nb)) {
        std::cerr << getType() << "::createEnemies : " << nb << " enemies asked for, none built" << std::endl;
        // The refused count is dropped, so a wave written out later asks for no enemies.
        nb = 0;
        return;
    }
    for (const osg::Vec3f& offset : formationOffsets(formation, nb, enemy_type)) {
        Enemy* enemy = createEnemy(enemy_type, level, osg::Matrixd::translate(offset));
        addChild(enemy);
        enemies.push_back(enemy);
        enemy->formationOffset = offset;
    }
}

void Wave::deleteEnemies()
{
    enemies.clear();
    removeChildren(0, getNumChildren());
}

void Wave::reset()
{
    completed = false;
    const osg::Vec3d position = getMatrix().getTrans();
    for (Enemy* enemy : enemies) {
        // Holds only while the enemy is still under the wave, so a second reset does not add the
        // position again. An enemy at (-10, 0, 0) in a wave at (0, 20, -300) goes to (-10, 20,
        // -300); a rotation of the wave is not applied.
        if (enemy->getNumParents() > 0 && enemy->getParent(0) == this) {
            // Added to the level before it leaves the wave, so that one parent holds a reference
            // throughout.
            level->addChild(enemy);
            osg::Matrixd matrix = enemy->getMatrix();
            matrix.setTrans(matrix.getTrans() + position);
            enemy->setMatrix(matrix);
            removeChild(enemy);
        }
        enemy->reset();
        enemy->setComing(coming);
        enemy->setLeaving(leaving);
        enemy->distance = distance;
    }
}

void Wave::restore()
{
    const osg::Vec3d position = getMatrix().getTrans();
    for (Enemy* enemy : enemies) {
        enemy->restore();
        // An enemy already under the wave must not have the position subtracted again, and one
        // without a parent is not put back.
        if (enemy->getNumParents() == 0 || enemy->getParent(0) == this)
            continue;
        osg::ref_ptr<Enemy> held = enemy;
        // Noted before addChild, while the first parent is still the one to leave.
        osg::Group* parent = enemy->getParent(0);
        addChild(enemy);
        osg::Matrixd matrix = enemy->getMatrix();
        matrix.setTrans(matrix.getTrans() - position);
        enemy->setMatrix(matrix);
        parent->removeChild(enemy);
    }
}

void Wave::update(float dt)
{
    if (completed) {
        // Shots already fired fly on and still hurt: they must keep moving until they are gone.
        for (Enemy* enemy : enemies)
            enemy->updateGuns(dt);
        return;
    }
    for (Enemy* enemy : enemies)
        enemy->update(dt);
    checkCompleted();
}

void Wave::checkCompleted()
{
    dropPoint = osg::Vec3f();
    for (Enemy* enemy : enemies) {
        // An enemy that is alive or has passed ends the check, so a single escape costs the whole
        // bonus.
        if (enemy->getState() != kEnemyExploded)
            return;
        // Smaller z is farther ahead: deaths at -80 and -120 give -120, and the prize then appears
        // at -220.
        if (enemy->deathPosition.z() < dropPoint.z())
            dropPoint = enemy->deathPosition;
    }
    // A lone enemy earns no wave bonus. An empty wave gets through the loop above and has to stop
    // here, before front() is called.
    if (enemies.size() < 2)
        return;
    const int bonus = static_cast<int>(enemies.size()) * enemies.front()->scoreValue;
    World* world = level->getWorld();
    world->score->points += bonus;
    // From here on update returns before this check, so the bonus is paid once per reset.
    completed = true;
    world->collectibles->spawnRandom(dropPoint - osg::Vec3f(0.0f, 0.0f, kDropAhead));
    world->hud->addBonusMessage(Hud::kWaveBonus, bonus);
}

void Wave::removeEnemiesFromScene()
{
    for (Enemy* enemy : enemies)
        enemy->removeFromScene();
}

void Wave::readRecord(std::istream& in)
{
    // Read in the order writeRecord uses, and into locals, so a record that ends within these
    // numbers leaves the wave as it was. The name that writeRecord puts first must already have
    // been consumed.
    const std::int32_t formationRead = record::readInt32(in);
    const std::int32_t count = record::readInt32(in);
    const std::int32_t type = record::readInt32(in);
    const std::int32_t comingType = record::readInt32(in);
    const std::int32_t leavingType = record::readInt32(in);
    const std::int32_t arrivalDistance = record::readInt32(in);
    if (!in)
        return;
    formation = formationRead;
    nb = count;
    enemy_type = type;
    coming = comingType;
    leaving = leavingType;
    distance = arrivalDistance;
    readTransform(in);
    // A damaged record says nothing reliable about how many enemies to build.
    if (in)
        createEnemies();
}

void Wave::writeRecord(std::ostream& out)
{
    record::writeName(out, getType());
    record::writeInt32(out, formation);
    record::writeInt32(out, nb);
    record::writeInt32(out, enemy_type);
    record::writeInt32(out, coming);
    record::writeInt32(out, leaving);
    record::writeInt32(out, distance);
    writeTransform(out);
}

void Wave::readYaml(const YAML::Node& node)
{
    // These three keys are required, as as<int>() throws when one is missing; coming, leaving and
    // distance keep their present values when absent.
    formation = node["formation"].as<int>();
    nb = node["nb"].as<int>();
    enemy_type = node["enemy_type"].as<int>();
    if (const YAML::Node value = node["coming"])
        coming = value.as<int>();
    if (const YAML::Node value = node["leaving"])
        leaving = value.as<int>();
    if (const YAML::Node value = node["distance"])
        distance = value.as<int>();
    readTransformYaml(node);
    createEnemies();
}

void Wave::writeYaml(YAML::Emitter& out)
{
    out << YAML::BeginMap;
    out << YAML::Key << "type" << YAML::Value << getType();
    out << YAML::Key << "formation" << YAML::Value << formation;
    out << YAML::Key << "nb" << YAML::Value << nb;
    out << YAML::Key << "enemy_type" << YAML::Value << enemy_type;
    out << YAML::Key << "coming" << YAML::Value << coming;
    out << YAML::Key << "leaving" << YAML::Value << leaving;
    out << YAML::Key << "distance" << YAML::Value << distance;
    writeTransformYaml(out);
    out << YAML::EndMap;
}
