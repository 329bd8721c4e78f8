#pragma once

// Makes the file browsers' classes known by name and puts the file dialog's scene into the main
// storyboard. Called once at start-up, after the shell's classes.
void registerFilesModule();
