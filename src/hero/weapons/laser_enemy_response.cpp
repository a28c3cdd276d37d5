/*
 * An empty override: a contact leaves the shot active and its flight unchanged.
 */
#include "hero/weapons/laser_enemy_response.h"

void LaserEnemyResponse::collide(CollisionBox*, CollisionBox*, btPersistentManifold*) {}
