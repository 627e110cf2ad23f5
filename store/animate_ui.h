// A widget's entrance (slide in from MoveFromX or MoveFromY, or grow from half size, after `delay`)
// or its idle motion (a scale pulse, or a sideways sway). Idle loops stop, and the widget returns
// to its rest pose, when it is hidden.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

class animateUI : public sky::Behaviour {
 public:
  bool PositionX = false;
  bool PositionY = false;
  bool ScaleThis = false;
  float delay = 0;
  float time = 0.25f;
  float MoveFromX = 0;
  float MoveFromY = 0;
  float MovementX = 0;
  bool loop = false;
  bool LoopMovenentX = false;
  float scaleLength = 1.05f;

  void onEnable() override;
  void onDisable() override;
  void AnimateMe();
  const sky::OpTable* operations() const override;

 private:
  glm::vec3 restPosition_{0.0f}, restScale_{1.0f};
};
