#pragma once
// Registers the screens of the More tab, the about pages and the news with the
// storyboard: the More tab as the root scene of tab 3 (call this before the
// root tab bar controller is made), the segues "information", "aboutVLK",
// "detail" and "about", the scenes "aboutViewController" (the home page's
// "safe" segue sets its `from`), "VLKContactUsTableViewController",
// "VLKUserFeedBackViewController", "NewsShowViewController",
// "VLKHotActivityViewController" and "VLKInformationTableViewController".

namespace content {

void registerContentScenes();

} // namespace content
