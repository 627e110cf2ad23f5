#include "app/tour.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "app/frame_renderer.h"
#include "app/game_boot.h"
#include "app/gl_window.h"
#include "app/options.h"
#include "autoplay/screen_walk.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "services/plugin_host.h"

namespace sky {

int runTour(const Options& given) {
  namespace fs = std::filesystem;
  const fs::path out = given.tour;
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "skydisc: cannot make %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 2;
  }
  // A fresh install, with the in-process local service so that adverts can show.
  Options options = given;
  const fs::path data = fs::temp_directory_path() / str("skydisc-tour-", std::to_string(::getpid()));
  fs::remove_all(data, ec);
  options.dataDir = data.string();
  if (options.services == "default") options.services = "local";
  if (!options.seed) options.seed = 1;
  int result = 2;
  {
    Game game;
    std::string error;
    if (!bootGame(game, options, &error)) {
      std::fprintf(stderr, "skydisc: %s\n", error.c_str());
    } else if (std::unique_ptr<GlWindow> window = GlWindow::open(options.width, options.height, false, options.msaa, &error); !window) {
      std::fprintf(stderr, "skydisc: %s\n", error.c_str());
    } else if (FrameRenderer renderer; !renderer.init(&error, game.assetsDir)) {
      std::fprintf(stderr, "skydisc: %s\n", error.c_str());
    } else {
      Engine& engine = *game.engine;
      adnet::Network* network = game.services ? &game.services->ads() : nullptr;
      engine.ui().setCanvasSize(fitCanvas(window->drawableSize()).canvas);
      Toasts toasts;  // the game's own toast is a screen of its own
      AdvertOverlay adverts;
      std::ofstream index(out / "index.md");
      const glm::ivec2 shown = window->drawableSize();
      index << "# Skydisc screens\n\nThe screen walk from a fresh install, one picture per stop, at " << shown.x << " x "
            << shown.y << ".\n\n";
      int written = 0;
      WalkOptions walk;
      walk.seed = *options.seed;
      walk.adverts = network;
      // Only the stops are drawn: the walk steps the engine without a picture in between. Up to the
      // advert and the toast the steps keep to real time, since the connectivity probe and the
      // adverts answer on the wall clock; after them the walk runs as fast as it can.
      bool paced = true;
      auto next = std::chrono::steady_clock::now();
      // The banners shown keep their strip free of the screens' controls, as in the window.
      auto follow = [&] {
        adverts.setFrame(engine.ui().canvasSize(), {});
        adverts.update(network, engine.time().unscaledTime);
        engine.ui().setInsets(adverts.bannerStrips());
      };
      walk.step = [&] {
        if (paced) std::this_thread::sleep_until(next += std::chrono::microseconds(16667));
        engine.step();
        follow();
      };
      auto visit = [&](const std::string& stop) {
        follow();  // as the network stands now
        renderer.draw(engine, window->drawableSize(), engine.time().unscaledTime, nullptr, toasts, adverts);
        glm::ivec2 size;
        const std::vector<unsigned char> px = window->readPixels(&size);
        window->swap();
        const std::string file = stop + ".png";
        if (!writePng((out / file).string(), px, size)) {
          log::error(str("tour: cannot write ", (out / file).string()));
          return;
        }
        ++written;
        if (stop == "toast") paced = false;
        index << "## " << stop << "\n\n![" << stop << "](" << file << ")\n\n";
      };
      const std::vector<std::string> missing = walkScreens(engine, visit, walk);
      for (const std::string& m : missing) log::error(str("tour: the walk never reached ", m));
      std::printf("tour: %d screens in %s\n", written, out.string().c_str());
      result = missing.empty() && written == static_cast<int>(walkStops().size()) ? 0 : 1;
    }
  }
  fs::remove_all(data, ec);
  return result;
}

}  // namespace sky
