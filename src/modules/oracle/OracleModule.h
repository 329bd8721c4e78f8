#pragma once

// Makes the module's saved list, its form, its lists' data controller, its screen factory and its table
// designer known.
void registerOracleModule();
