// The two connection lamps: lit at the first sign of life, dark at the fifth silent tick in a row.
#pragma once

namespace tintra {

class ConnectionLamps {
 public:
  struct Changes {
    bool monitor = false;  // the monitor lamp's shown state must change
    bool meter = false;
    // The lamp has gone dark, or stayed dark since Connect, by a device falling silent: told once
    // until the device answers again.
    bool monitorSilent = false;
    bool meterSilent = false;
  };

  // One tick of both devices; `force` restarts both miss counts (a forced silent tick darkens at
  // once). Returns which lamps changed from what was last shown.
  Changes update(int monitorOk, int meterOk, bool force);
  // One tick of the monitor alone, while the meter is not asked (the data copy stops the
  // measurement cycle): the meter's lamp and its count of silent ticks stay as they are.
  Changes updateMonitor(int monitorOk);
  // Connect: a device that never answers from now on is told as silent once.
  void watchAfresh();
  bool monitorLit() const { return monitor_.lit; }
  bool meterLit() const { return meter_.lit; }

 private:
  static constexpr int kMissesToDarken = 5;
  struct Lamp {
    int misses = kMissesToDarken;
    bool lit = true;          // the state the last tick gave
    bool shown = true;        // the state last drawn
    bool silenceTold = true;  // a dark lamp was told, or needs no telling (not connected)
    bool tick(int ok, bool force);
    // Whether the last tick found the device silent for the first time since it last answered.
    bool newlySilent(bool force);
  };
  Lamp monitor_;
  Lamp meter_;
};

}  // namespace tintra
