#pragma once
// The equity-change statement's assignments as the wizard's assignment page starts them: the
// data's equity lines and change reasons, the assignments kept in the settings file, and for
// every line still without one the target of the same name (or "do not assign"). The page and
// the headless export share it.

namespace kerna {

class THojinZeiKabunusiSihonHendouKeisansyo;

// False when the lines could not be loaded (the loader has shown why). A medical corporation
// (data type 3) gets no statement: its make flag becomes 0 and nothing is loaded.
bool PrepareEquityAssignments(THojinZeiKabunusiSihonHendouKeisansyo& equity, int dataType);

}  // namespace kerna
