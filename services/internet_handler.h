// The connectivity probe: one web request for a well-known page, given up after timeOut
// seconds of frame time.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace sky {
class WebRequest;
}

class InternetHandler : public sky::Behaviour {
 public:
  static inline sky::Instance<InternetHandler> Instance;
  float timeOut = 10;
  float timer = 0;  // never reset: a second check starts with the time already used
  bool failed = false;
  std::shared_ptr<sky::WebRequest> request;  // the last probe's request (disposed of when it ran out)

  void awake() override;
  void onDestroy() override;

  // The probe routine; it calls action once, with true when the page answered in time.
  sky::Routine CheckInternetConnection(std::function<void(bool)> action);
};
