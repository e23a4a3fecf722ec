/*
 * Serves the chat's texts by key from a constant table of key and UTF-8 text pairs. The table is
 * turned into a hash once, on first lookup, and then kept for the life of the process. Any key not
 * in the table gives an empty string.
 */
#include "chat/core/chat_strings.h"

#include <QHash>

namespace chat {

namespace {

// Keys are plain ASCII and are read as Latin-1; texts are UTF-8 and are read as such.
struct Entry
{
    const char *key;
    const char *text; // UTF-8
};

// Each key must be unique: if one appeared twice, the hash insert would keep the later text.
// "message.satisfaction" and "satisfaction.message" are separate keys that happen to share a text.
constexpr Entry kTable[] = {
    // Bubbles, menus and hints.
    {"copy", "复制"},
    {"delete", "删除"},
    {"send", "发送"},
    {"receiveCmd", "收到一条命令消息"},
    {"message.noMessage", "暂无消息记录"},
    {"message.thumImageFail", "缩略图获取失败"},
    {"message.downloadingAudio", "正在下载语音，稍后点击"},
    {"message.downloadingImage", "正在下载图片..."},
    {"message.imageFail", "图片获取失败"},
    {"message.downloadingVideo", "正在下载视频..."},
    {"message.videoFail", "视频获取失败"},
    {"message.camera", "拍照"},
    {"message.image", "照片"},
    {"message.location", "位置"},
    {"message.satisfaction", "请对本次服务进行评价"},
    {"message.toolBar.inputPlaceHolder", "请输入您的问题"},
    {"message.toolBar.record.upCancel", "手指上滑，取消发送"},
    {"message.toolBar.record.loosenCancel", "松开手指，取消发送"},
    {"transferToKf.fail", "转人工客服失败，请稍后再试"},
    {"commonProblems", "常见问题"},
    // Satisfaction rating.
    {"satisfaction.message", "请对本次服务进行评价"},
    {"satisfaction.evaluate", "立即评价"},
    {"satisfaction.evaluated", "已评价"},
    {"satisfaction.alert", "请先选择评价星级"},
    {"satisfaction.commit", "提交评价"},
    {"satisfaction.nickname", "客服"},
    {"title.satisfaction", "满意度评价"},
    {"cancel", "取消"},
    {"ok", "确定"},
    // Location.
    {"location.messageType", "位置信息"},
    {"location.ongoning", "正在定位..."},
    {"location.fail", "定位失败"},
    // Lists that no screen opens.
    {"down", "完成"},
    {"choose", "选择"},
    {"loadData", "加载数据..."},
    {"searchResults", "搜索结果"},
    // Time rows: Qt date-format patterns.
    {"NSDateCategory.text8", "昨天 HH:mm"},
    {"NSDateCategory.text9", "凌晨 h:mm"},
    {"NSDateCategory.text10", "上午 h:mm"},
    {"NSDateCategory.text11", "下午 h:mm"},
    {"NSDateCategory.text12", "晚上 h:mm"},
    {"NSDateCategory.text13", "昨天 ap h:mm"},
    // Relative descriptions that nothing shows.
    {"NSDateCategory.text1", "刚刚"},
    {"NSDateCategory.text2", "分钟前"},
    {"NSDateCategory.text3", "小时前"},
    {"NSDateCategory.text4", "天前"},
    {"NSDateCategory.text5", "个月前"},
    {"NSDateCategory.text6", "年前"},
    {"NSDateCategory.text7", "前天"},
    {"NSDateCategory.text14", "昨天"},
};

const QHash<QString, QString> &table()
{
    // A function-local static is built once, on the first call, and C++ makes that first
    // initialisation thread-safe.
    static const QHash<QString, QString> all = [] {
        QHash<QString, QString> out;
        for (const Entry &entry : kTable)
            out.insert(QString::fromLatin1(entry.key), QString::fromUtf8(entry.text));
        return out;
    }();
    return all;
}

} // namespace

QString localizedString(const QString &key)
{
    // A missing key gives an empty string rather than the key itself, so callers show nothing for
    // it.
    return table().value(key, QStringLiteral(""));
}

} // namespace chat
