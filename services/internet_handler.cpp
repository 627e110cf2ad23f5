/*
 * Runs the connectivity probe as a coroutine that looks at its web request once a frame and hands
 * the outcome to action. Choosing offline play or having no web client reports false before any
 * request is made.
 */
#include "services/internet_handler.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/net/web_client.h"
#include "services/service_settings.h"

void InternetHandler::awake() { Instance = this; }

void InternetHandler::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

sky::Routine InternetHandler::CheckInternetConnection(std::function<void(bool)> action) {
  auto* settings = world().service<services::ServiceSettings>();
  auto* web = world().service<sky::WebClient>();
  if (settings && settings->offline) {
    sky::log::info("connectivity: offline by choice");
    action(false);
    co_return;
  }
  if (!web) {
    sky::log::error("connectivity: no web client; playing offline");
    action(false);
    co_return;
  }
  std::string address = settings ? settings->probeUrl : services::kDefaultProbeUrl;
  request = web->get(address, timeOut);
  while (!request->isDone()) {
    // Counts frame time, so the wait lasts as long as the frames add up to, not a span of real
    // time.
    if (timer <= timeOut) {
      timer += world().time().deltaTime;
      co_await sky::NextFrame{};
    } else {
      failed = true;
      break;
    }
  }
  // A request can finish and still not be ok, which counts as no connection.
  bool connected = request->isDone() && request->ok() && !failed;
  const std::string shown = sky::log::outside(address, 200);
  sky::log::info(connected ? sky::str("connectivity: ", shown, " answered")
                           : sky::str("connectivity: no answer from ", shown, "; playing offline"));
  action(connected);
  // Only a request that was given up is disposed of, and only after action has returned.
  if (failed) request->dispose();
}
