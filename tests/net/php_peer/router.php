<?php
// The platform's sign-in and account summary as a PHP server answers them,
// for the client's test against PHP's built-in web server: the session is a
// PHP session (cookie PHPSESSID), JSON goes out as "text/html;
// charset=UTF-8" with no length, ended by the end of the connection. Every
// request is logged as one JSON line to the file named by $VLK_PHP_LOG.

const USER_NAME = '13800138000';
const PASSWORD = "a+b&c=d 中文 1";
const UID = '1001';

function reply(array $answer): bool
{
    header('Content-Type: text/html; charset=UTF-8');
    echo json_encode($answer, JSON_UNESCAPED_UNICODE);
    return true;
}

$path = parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH);
file_put_contents(getenv('VLK_PHP_LOG'), json_encode([
    'method' => $_SERVER['REQUEST_METHOD'],
    'path' => $path,
    'cookie' => $_COOKIE['PHPSESSID'] ?? '',
    'password' => $_POST['password'] ?? null,
], JSON_UNESCAPED_UNICODE) . "\n", FILE_APPEND | LOCK_EX);

if ($path === '/Vlk/Sso/doLogin' && $_SERVER['REQUEST_METHOD'] === 'POST') {
    session_start();
    if (($_POST['username'] ?? '') !== USER_NAME || ($_POST['password'] ?? '') !== PASSWORD) {
        return reply(['status' => 0, 'content' => '用户名或密码错误', 'data' => ['num' => 1]]);
    }
    $_SESSION['uid'] = UID;
    return reply(['status' => 1, 'content' => '登录成功', 'data' => [
        'uid' => UID, 'realname' => '张三', 'card_num' => '110101199001011234',
        'bankcard' => '1', 'pay_password' => '1',
    ]]);
}

if ($path === '/Vlk/MyAccountApi/showMyAccount') {
    session_start();
    if (($_SESSION['uid'] ?? '') !== UID) {
        return reply(['status' => 0, 'content' => '请先登录']);
    }
    return reply(['status' => 1, 'content' => [
        'use_money' => '12580.50', 'total' => '30000.00', 'earned' => '419.50',
        'red_package' => '20.00', 'vouchers' => '3', 'phone' => USER_NAME,
    ]]);
}

http_response_code(404);
return true;
