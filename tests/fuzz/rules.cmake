# The rules of the four areas: product facts and texts, the amount check,
# masks, the order signing and its reply, record dates, limits, voucher rows
# and cap, the red-packet check, the registration link, the share page and
# the QR code. The rule files build into a library of their own, so that the
# fuzz build needs no screens.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
# The rule files as one library of their own, also for the unit tests of the
# rules in tests/hostile.
vlk_library(area_rules
  SOURCES
    ${PROJECT_SOURCE_DIR}/invest/product/product_facts.cpp
    ${PROJECT_SOURCE_DIR}/invest/product/invest_money.cpp
    ${PROJECT_SOURCE_DIR}/invest/browse/product_texts.cpp
    ${PROJECT_SOURCE_DIR}/invest/browse/records/investment_detail_rules.cpp
    ${PROJECT_SOURCE_DIR}/app/forms/regular.cpp
    ${PROJECT_SOURCE_DIR}/account/regist/regist_rules.cpp
    ${PROJECT_SOURCE_DIR}/funds/recharge/recharge_rules.cpp
    ${PROJECT_SOURCE_DIR}/funds/cards/cards_rules.cpp
    ${PROJECT_SOURCE_DIR}/rewards/coupons/picker/coupon_rules.cpp
    ${PROJECT_SOURCE_DIR}/rewards/coupons/taste/taste_rules.cpp
    ${PROJECT_SOURCE_DIR}/rewards/invite/invite_rules.cpp
    ${PROJECT_SOURCE_DIR}/rewards/invite/qr_code.cpp
  LIBS server Qt6::Gui PkgConfig::QRENCODE)
vlk_fuzz_target(NAME rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_rules.cpp
  LIBS area_rules
  CORPUS corpus/rules)
