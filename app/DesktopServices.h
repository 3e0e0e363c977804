#pragma once

// Installs the desktop implementations of the phone's services that touch the
// system (analytics files in the data folder, the desktop's URL opener, the
// pictures folder as the photo gallery, the push service reading the game
// server's push channel), in
// place of the recording defaults a fresh world starts with.
void InstallDesktopServices();
