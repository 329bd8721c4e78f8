#pragma once

// Makes the module's saved list, its form, its lists and its screen table known.
void registerAccessModule();
