// The scene's glue between the store screens: controls that open or close a screen by its name
// below the screens' canvas (the navigation table binds them with the name as argument), and the
// stand that keeps the roster's 3D preview in front of the camera while the roster is open.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class StoreFlow : public sky::Behaviour {
 public:
  void Open(std::string screen);
  void Close(std::string screen);
  const sky::OpTable* operations() const override;

 private:
  void set(const std::string& screen, bool shown);
};

// On the stand that carries the preview model: placed `offset` from the camera in the camera's
// frame (right, up, ahead), upright and facing it.
class PreviewStand : public sky::Behaviour {
 public:
  // Below the view's centre, where the roster leaves the field in view (its feet at the stand).
  glm::vec3 offset{0.0f, -0.93f, 3.4f};
  static constexpr float kClearWidth = 1.5f;  // team-mates this close to the view's axis step out of it
  void update() override;
  void onDisable() override;

 private:
  // The field's team-mates near the preview would stand inside it: their renderers are off while
  // the roster is open.
  std::vector<sky::Ref<sky::GameObject>> hidden_;
  bool cleared_ = false;
};

inline constexpr const char* kStoreFlowObject = "StoreFlow";
