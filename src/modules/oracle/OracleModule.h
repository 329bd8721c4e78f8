#pragma once

// Makes the module's saved list and its form known by name.
void registerOracleModule();
