// arcade::HardwareMonitor: the platform's hardware-monitor service. It reads the kernel's
// hwmon sensors (temperatures, fans, voltages) below a root directory, /sys/class/hwmon by
// default, and nothing else. Without any sensor the service is unavailable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace arcade {

class HardwareMonitor {
public:
  enum class Kind { Temperature, Fan, Voltage };

  struct Sensor {
    Kind kind;
    std::string chip;  // the chip's "name" file, or the hwmon directory's name
    std::string name;  // "temp1", "fan2", "in0", ...
    std::string path;
    int32_t value;     // millidegrees Celsius, revolutions per minute, or millivolts
    bool valid;        // the last read gave a number
  };

  static constexpr size_t kMaxSensors = 64;

  // Finds the sensors; true when there is at least one.
  bool start(const char* root);
  void stop();
  bool available() const { return !sensors_.empty(); }
  // Reads every sensor again; returns how many gave a value.
  int refresh();
  const std::vector<Sensor>& sensors() const { return sensors_; }

  // A sensor file's text: an optional '-', decimal digits, an optional line feed, within the
  // 32-bit range.
  static bool parseReading(const char* text, size_t length, int32_t* out);

private:
  std::vector<Sensor> sensors_;
};

}  // namespace arcade
