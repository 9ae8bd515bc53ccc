#pragma once

#include "platform/engine/Component.h"

// A marker component of old scene data: no fields, no behaviour, nothing depends on it.
class PlayerSpawner : public Component {};
