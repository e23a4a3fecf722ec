#pragma once
// The segues of the two web pages ("hotRegister", "hotLogin", "hotShare").
// Their destinations belong to the sign-in, registration and invitation
// screens; until those areas register them, each opens an empty screen that
// carries the target's class name and title.

namespace web {

// Registers every web-page segue that no area has registered yet. Safe to
// call more than once.
void registerWebSegues();

} // namespace web
