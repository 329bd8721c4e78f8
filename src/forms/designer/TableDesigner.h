#pragma once

// Makes the shared table designer's screen, data controller and column form known by name.
void registerTableDesigner();
