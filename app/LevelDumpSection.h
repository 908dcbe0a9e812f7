#pragma once

// Adds the state dump's "level" section: what a player sees of the running level (its
// Describe), or null while no level runs (menus, the splash).
void AddLevelDumpSection();
