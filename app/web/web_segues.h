#pragma once
// The segues of the two web pages ("hotRegister", "hotLogin", "hotShare").
// Their destinations belong to the sign-in, registration and invitation
// screens; until those areas register them, each opens a storyboard
// placeholder that carries the target's class name and title.

namespace web {

// Registers the placeholders of the web-page segues; an area's real
// registration replaces them whenever it comes. Safe to call more than once.
void registerWebSegues();

} // namespace web
