// The fighters, in id order.
#pragma once

// Hands the roster to the battle (InstallRoster); the program calls it once
// at start-up, test harnesses in their set-up.
void InstallFighters();
