#pragma once
// Test doubles that are real engine nodes: a layer that writes down every input it hears and a node
// that counts its frames and reports its own destruction.

#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/node.h"

namespace test_nodes {

struct HeardTouch {
  int id;
  eng::Vec2 location;  // world, origin bottom left
  eng::Vec2 view;      // origin top left
};

struct LayerLog {
  std::vector<HeardTouch> began, moved, ended;
  int backKeys = 0;
  bool destroyed = false;
};

class RecordingLayer : public eng::Layer {
 public:
  RecordingLayer(eng::Director& director, LayerLog& log) : Layer(director), log_(log) {
    setTouchEnabled(true);
    setBackKeyEnabled(true);
  }
  ~RecordingLayer() override { log_.destroyed = true; }
  void onTouchesBegan(const eng::Touches& touches) override { record(touches, log_.began); }
  void onTouchesMoved(const eng::Touches& touches) override { record(touches, log_.moved); }
  void onTouchesEnded(const eng::Touches& touches) override { record(touches, log_.ended); }
  void onBackKey() override { ++log_.backKeys; }

 private:
  static void record(const eng::Touches& touches, std::vector<HeardTouch>& out) {
    for (const eng::Touch& t : touches) out.push_back({t.id(), t.location(), t.locationInView()});
  }
  LayerLog& log_;
};

struct ProbeLog {
  int ticks = 0;    // schedule calls
  int updates = 0;  // per-frame update() calls
  bool destroyed = false;
};

// Ticks on an every-frame schedule and counts update() calls, so a test sees exactly which frames a
// node's scene was stepped in.
class ProbeNode : public eng::Node {
 public:
  explicit ProbeNode(ProbeLog& log) : log_(log) {
    scheduleUpdate();
    schedule(
        "tick", [this] { ++log_.ticks; }, 0);
  }
  ~ProbeNode() override { log_.destroyed = true; }
  void update(float) override { ++log_.updates; }

 private:
  ProbeLog& log_;
};

// A scene holding one probe and, if a layer log is given, a recording layer.
inline std::unique_ptr<eng::Scene> probeScene(eng::Director& director, ProbeLog& probe,
                                              LayerLog* layer = nullptr) {
  auto scene = eng::Scene::create();
  scene->addChild(std::make_unique<ProbeNode>(probe));
  if (layer) scene->addChild(std::make_unique<RecordingLayer>(director, *layer));
  return scene;
}

}  // namespace test_nodes
