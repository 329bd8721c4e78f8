#pragma once

// Registers the row view classes with the class registry, and the grid scene with its transitions in
// the main storyboard (the grid is its first scene). Called once at start-up, before the window shows.
void registerShellClasses();
