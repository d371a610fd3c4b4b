// The two connection lamps: lit at the first sign of life, dark at the fifth silent tick in a row.
#pragma once

namespace tintra {

class ConnectionLamps {
 public:
  struct Changes {
    bool monitor = false;  // the monitor lamp's shown state must change
    bool meter = false;
  };

  // One tick of both devices; `force` restarts both miss counts (a forced silent tick darkens at
  // once). Returns which lamps changed from what was last shown.
  Changes update(int monitorOk, int meterOk, bool force);
  bool monitorLit() const { return monitor_.lit; }
  bool meterLit() const { return meter_.lit; }

 private:
  static constexpr int kMissesToDarken = 5;
  struct Lamp {
    int misses = kMissesToDarken;
    bool lit = true;    // the state the last tick gave
    bool shown = true;  // the state last drawn
    bool tick(int ok, bool force);
  };
  Lamp monitor_;
  Lamp meter_;
};

}  // namespace tintra
