namespace game {
const char* VersionText() {
    return "0.1";
}
}  // namespace game
