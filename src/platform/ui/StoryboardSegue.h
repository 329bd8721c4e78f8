#pragma once

#include <QString>

class ViewController;

// One transition being performed: prepareForSegue reads its destination before it is pushed.
struct StoryboardSegue {
    QString identifier;
    ViewController* source = nullptr;
    ViewController* destination = nullptr;
};
