// The platform's present keyboard state, asked when the key mapping rebuilds its
// modifier bits after the main window was inactive or a menu was open.
#pragma once

namespace zeti {

class KeyStates {
 public:
  virtual ~KeyStates() = default;
  // Whether the key with this virtual-key code is held down now.
  virtual bool key_down(int virtual_key) const = 0;
  // Whether a lock key (Caps Lock, Num Lock) is switched on now.
  virtual bool key_toggled(int virtual_key) const = 0;
};

}  // namespace zeti
