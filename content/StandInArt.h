#pragma once
#include <vector>

#include "engine/Template.h"

// Plain classrooms until the room art lands: floor, walls, a blackboard and desks.
class StandInArt {
public:
    // Classroom templates, indexed by a class's room number.
    static std::vector<Template> RoomTemplates();
};
