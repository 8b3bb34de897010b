// Every scene's frame function, called by the scene switch. The battle's
// comes from the battle engine, the rest from the front end.
#pragma once

void BattleSceneFrame();
void TitleSceneFrame();
void SelectSceneFrame();
void VersusSelectSceneFrame();
void ArcadeSelectSceneFrame();
void NetSelectSceneFrame();
void ResultSceneFrame();
void LogosSceneFrame();
void AnimationSceneFrame();
void GallerySceneFrame();
void VersusSceneFrame();
void StaffRollSceneFrame();

// Fills the fighter parameter table at start-up (battle engine).
void InitFighterParams();
