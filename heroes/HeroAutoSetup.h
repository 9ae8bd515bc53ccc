#pragma once

#include "platform/engine/Component.h"

// A marker on hero templates; it has no behaviour.
class HeroAutoSetup : public Component {};
