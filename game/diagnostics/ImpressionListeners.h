#pragma once
// Listeners for the advert networks' impression records. The game keeps no impression data:
// each accepts a callback and returns at once, without storing or calling it.

#include <functional>
#include <string>

namespace game {

using ImpressionCallback = std::function<void(const std::string& impression)>;

class GAFyberIntegration final {
  public:
    static void ListenForImpressions(const ImpressionCallback& /*callback*/) {}
};

class GAIronSourceIntegration final {
  public:
    static void ListenForImpressions(const ImpressionCallback& /*callback*/) {}
};

class GAMopubIntegration final {
  public:
    static void ListenForImpressions(const ImpressionCallback& /*callback*/) {}
};

}  // namespace game
