#pragma once

#include <vector>

#include <osg/Vec3f>

#include "world/obj.h"

class Enemy;
class Level;

// Enemies of one kind in one of nine formations around the wave's position. From its level's
// first reset on the enemies hang in the level group, and the wave updates them; shot down to
// the last of two or more, they pay a bonus.
class Wave : public Obj {
public:
    // The most enemies a wave places. The V formations fit the most across the screen, one
    // every 5 units: 32 of them fill the view's width (the default 30 degrees at 16:9) at the
    // nearest arrival distance the levels use, 120 ahead of the ship with the camera 50 behind
    // it. More would stand off screen or, all on one spot, only cost time and memory.
    static constexpr int kMaxEnemies = 32;

    Wave(Level* level, const osg::Matrixd& matrix);
    Wave(Level* level, const osg::Matrixd& matrix, int formation, int nb, int enemyType);

    osg::Node* getBodyNode() override;
    Obj* clone() override;
    void reset() override;
    // Moves the enemies back under the wave; nothing in the game calls it.
    void restore() override;
    void update(float dt) override;
    bool isSelectable() override;
    std::string getType() override;
    void writeRecord(std::ostream& out) override;
    void writeYaml(YAML::Emitter& out) override;
    void readRecord(std::istream& in) override;
    void readYaml(const YAML::Node& node) override;

    virtual void setVisible(bool on);
    // A count outside 0..kMaxEnemies, as only a damaged record holds, builds none and says so.
    virtual void createEnemies();
    virtual void deleteEnemies();
    void removeEnemiesFromScene();

    // The offsets of a formation of nb enemies of the type, in creation order; none for a
    // count outside 0..kMaxEnemies.
    static std::vector<osg::Vec3f> formationOffsets(int formation, int nb, int enemyType);
    // The enemy kind of a wave's enemy type.
    static Enemy* createEnemy(int enemyType, Level* level, const osg::Matrixd& matrix);

    const std::vector<Enemy*>& getEnemies() const { return enemies; }
    bool isCompleted() const { return completed; }

    bool completed = false;
    int coming = 0;
    int leaving = 0;
    int formation = 0;
    int nb = 0;
    int enemy_type = 0;
    int distance = 100;
    Level* level;
    // The kill farthest along the track (the origin when none lay ahead of it), where the
    // prize of a completed wave is due.
    osg::Vec3f dropPoint;

private:
    // Pays the bonus once every enemy is shot down.
    void checkCompleted();

    std::vector<Enemy*> enemies;
};
