/*
 * Ties the render component classes to the names they are registered under; each string is
 * separate from its class name and does not follow a rename.
 */
#include "platform/render/RenderComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Animator>("Animator");
    registry.Register<Camera>("Camera");
}
