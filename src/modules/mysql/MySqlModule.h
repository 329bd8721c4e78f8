#pragma once

// Makes the module's saved list, its form, its screens and its table designer known.
void registerMySqlModule();
