#pragma once

// Makes the module's saved list, its form, its lists' data controller and its screen factory known.
void registerOracleModule();
