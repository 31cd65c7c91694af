<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Dialogs</name>
    <message>
        <source>Dialog Frame</source>
        <translation>對話框</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Input IP Address</source>
        <translation>輸入 IP 位址</translation>
    </message>
    <message>
        <source>Input Subnet Mask</source>
        <translation>輸入子網路遮罩</translation>
    </message>
    <message>
        <source>Input Gateway IP</source>
        <translation>輸入閘道 IP</translation>
    </message>
    <message>
        <source>About Lanorix</source>
        <translation>關於 Lanorix</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Input Password</source>
        <translation>輸入密碼</translation>
    </message>
    <message>
        <source>Input MAC</source>
        <translation>輸入 MAC 位址</translation>
    </message>
    <message>
        <source>Assign Addresses</source>
        <translation>指派位址</translation>
    </message>
    <message>
        <source>&amp;First address:</source>
        <translation>起始位址(&amp;F)：</translation>
    </message>
    <message>
        <source>Subnet &amp;mask:</source>
        <translation>子網路遮罩(&amp;M)：</translation>
    </message>
    <message>
        <source>&amp;Gateway:</source>
        <translation>閘道(&amp;G)：</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>預覽(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Assign</source>
        <translation>指派(&amp;A)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>List</name>
    <message>
        <source>sorted ascending</source>
        <translation>遞增排序</translation>
    </message>
    <message>
        <source>sorted descending</source>
        <translation>遞減排序</translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>&amp;File</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Export List...</source>
        <translation>匯出清單(&amp;E)...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>結束(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>檢視(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Tool Bar</source>
        <translation>工具列(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>狀態列(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Auto Arrange</source>
        <translation>自動排列(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>重新整理(&amp;R)</translation>
    </message>
    <message>
        <source>Keep &amp;Watching</source>
        <translation>持續監看(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>說明(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About Lanorix...</source>
        <translation>關於 Lanorix(&amp;A)...</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>內容</translation>
    </message>
    <message>
        <source>Modify IP</source>
        <translation>修改 IP</translation>
    </message>
    <message>
        <source>Modify MAC</source>
        <translation>修改 MAC</translation>
    </message>
    <message>
        <source>Web Browser</source>
        <translation>網頁瀏覽器</translation>
    </message>
    <message>
        <source>Soft Reset</source>
        <translation>軟體重置</translation>
    </message>
    <message>
        <source>Update Firmware </source>
        <translation>更新韌體</translation>
    </message>
    <message>
        <source>&amp;Device</source>
        <translation>裝置(&amp;D)</translation>
    </message>
    <message>
        <source>Modify &amp;IP</source>
        <translation>修改 IP(&amp;I)</translation>
    </message>
    <message>
        <source>Modify &amp;MAC</source>
        <translation>修改 MAC(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Web Browser</source>
        <translation>網頁瀏覽器(&amp;W)</translation>
    </message>
    <message>
        <source>Soft &amp;Reset</source>
        <translation>軟體重置(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Update Firmware</source>
        <translation>更新韌體(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Assign Addresses...</source>
        <translation>指派位址(&amp;A)...</translation>
    </message>
    <message>
        <source>Assig&amp;n Addresses...</source>
        <translation>指派位址(&amp;N)...</translation>
    </message>
</context>
<context>
    <name>StatusBar</name>
    <message>
        <source>: on</source>
        <translation>：開啟</translation>
    </message>
    <message>
        <source>: off</source>
        <translation>：關閉</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>OLE 初始化失敗。請確認 OLE 程式庫的版本是否正確。</source>
        <translation>OLE 初始化失敗。請確認 OLE 程式庫的版本是否正確。</translation>
    </message>
    <message>
        <source>Windows 通訊端安裝失敗。</source>
        <translation>Windows 通訊端安裝失敗。</translation>
    </message>
    <message>
        <source>Search all device again。
Refresh</source>
        <translation>重新搜尋所有裝置。
重新整理</translation>
    </message>
    <message>
        <source>Modify IP which selects device。
Modify IP</source>
        <translation>修改所選裝置的 IP。
修改 IP</translation>
    </message>
    <message>
        <source>Modify MAC which selects device。
Modify MAC</source>
        <translation>修改所選裝置的 MAC。
修改 MAC</translation>
    </message>
    <message>
        <source>Open web which selects device。
Web Browser</source>
        <translation>開啟所選裝置的網頁。
網頁瀏覽器</translation>
    </message>
    <message>
        <source>Soft Reset which selects device。
Soft Reset</source>
        <translation>將所選裝置軟體重置。
軟體重置</translation>
    </message>
    <message>
        <source>Update Firmware which selects device。
Update Firmware</source>
        <translation>將所選裝置切換至韌體更新模式。
更新韌體</translation>
    </message>
    <message>
        <source>Save the device list as a CSV or JSON file。
Export List</source>
        <translation>將裝置清單儲存為 CSV 或 JSON 檔案。
匯出清單</translation>
    </message>
    <message>
        <source>Give the selected devices addresses from a range, checked and undoable。
Assign Addresses</source>
        <translation>從一段範圍為所選裝置指派位址，會檢查且可復原。
指派位址</translation>
    </message>
    <message>
        <source>Search all device again every 10 seconds, keep the list and mark new and quiet devices
Keep Watching</source>
        <translation>每 10 秒重新搜尋所有裝置，保留清單並標示新出現與沉寂的裝置
持續監看</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>裝置名稱</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP 位址</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>子網路遮罩</translation>
    </message>
    <message>
        <source>Gateway IP</source>
        <translation>閘道 IP</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>ID Number</source>
        <translation>識別碼</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>線上</translation>
    </message>
    <message>
        <source>Socket port &apos;
&apos; Open fail ！</source>
        <translation>通訊埠 &apos;
&apos; 開啟失敗！</translation>
    </message>
    <message>
        <source>Replies lost: %1 (the receive buffer was full)</source>
        <translation>遺失的回應：%1（接收緩衝區已滿）</translation>
    </message>
    <message>
        <source>Outside the network: %1 is not in %2, the network of interface %3 that found it; its web page and services cannot be reached until its address is changed.</source>
        <translation>不在網路內：%1 不在 %2 內（找到此裝置的介面 %3 所在的網路）；變更其位址之前，無法連上其網頁與服務。</translation>
    </message>
    <message>
        <source>Duplicate address: another device in the list has %1 too.</source>
        <translation>位址重複：清單中另一台裝置也使用 %1。</translation>
    </message>
    <message>
        <source>Link-local address: %1 is in 169.254.0.0/16, so the device found no DHCP server.</source>
        <translation>鏈路本機位址：%1 位於 169.254.0.0/16，表示此裝置找不到 DHCP 伺服器。</translation>
    </message>
    <message>
        <source>Duplicate address: %1 is this computer&apos;s own address on interface %2 that found it; the device cannot be reached there until its address is changed.</source>
        <translation>位址重複：%1 是本電腦在找到此裝置的介面 %2 上的位址；變更裝置位址之前，無法從該處連上此裝置。</translation>
    </message>
    <message>
        <source>Unusable address: %1 is the address of the network %2 itself, not of a device in it (interface %3 found it); nothing can reach the device until its address is changed.</source>
        <translation>無法使用的位址：%1 是網路 %2 本身的位址，而非其中某台裝置的位址（由介面 %3 找到）；變更其位址之前，無法連上此裝置。</translation>
    </message>
    <message>
        <source>Unusable address: %1 is the broadcast address of %2, the network of interface %3 that found it; nothing can reach the device until its address is changed.</source>
        <translation>無法使用的位址：%1 是 %2（找到此裝置的介面 %3 所在的網路）的廣播位址；變更其位址之前，無法連上此裝置。</translation>
    </message>
    <message>
        <source>Unusable address: %1 is no device&apos;s address; nothing can reach the device until its address is changed.</source>
        <translation>無法使用的位址：%1 不能作為裝置位址；變更其位址之前，無法連上此裝置。</translation>
    </message>
    <message>
        <source>Export List</source>
        <translation>匯出清單</translation>
    </message>
    <message>
        <source>CSV (*.csv)|*.csv|JSON (*.json)|*.json||</source>
        <translation>CSV 檔案 (*.csv)|*.csv|JSON 檔案 (*.json)|*.json||</translation>
    </message>
    <message>
        <source>The device list could not be saved to %1: %2.</source>
        <translation>無法將裝置清單儲存至 %1：%2。</translation>
    </message>
    <message>
        <source>Changes confirmed: %1 of %2 devices.</source>
        <translation>已確認變更：%2 台裝置中的 %1 台。</translation>
    </message>
    <message>
        <source>Changes confirmed: %1 of %2 devices. After the new search these do not show their change:

%3

Likely causes: a wrong password, a device that is still restarting, or a device on another network. Rows still listed are marked not confirmed until the next Refresh.</source>
        <translation>已確認變更：%2 台裝置中的 %1 台。重新搜尋後，下列裝置未顯示其變更：

%3

可能原因：密碼錯誤、裝置仍在重新啟動，或裝置位於其他網路。仍在清單中的列會標示為未確認，直到下次重新整理。</translation>
    </message>
    <message>
        <source>%1: asked for %2; it shows %3.</source>
        <translation>%1：要求 %2；目前顯示 %3。</translation>
    </message>
    <message>
        <source>%1: asked for %2; it did not answer.</source>
        <translation>%1：要求 %2；未回應。</translation>
    </message>
    <message>
        <source>a restart</source>
        <translation>重新啟動</translation>
    </message>
    <message>
        <source>firmware-update mode</source>
        <translation>韌體更新模式</translation>
    </message>
    <message>
        <source>Not confirmed: this device does not show the change that was sent to it (a wrong password, a restart still under way, or another network).</source>
        <translation>未確認：此裝置未顯示已送出的變更（密碼錯誤、仍在重新啟動，或位於其他網路）。</translation>
    </message>
    <message>
        <source>%1 cannot be told apart from %2: they show the same MAC address %3, and this command names its device by that address, so each of them would take it. Nothing was sent. Give one of them another MAC address first (Modify MAC names a device by its IP address).</source>
        <translation>無法區分 %1 與 %2：兩者顯示相同的 MAC 位址 %3，而此指令以該位址指定裝置，因此兩者都會接受。未送出任何內容。請先為其中一台設定其他 MAC 位址（「修改 MAC」以 IP 位址指定裝置）。</translation>
    </message>
    <message>
        <source>%1 cannot be told apart from %2: they show the same IP address %3, and Modify MAC names its device by that address, so each of them would take the new MAC address. Nothing was sent. Give one of them another IP address first.</source>
        <translation>無法區分 %1 與 %2：兩者顯示相同的 IP 位址 %3，而「修改 MAC」以該位址指定裝置，因此兩者都會接受新的 MAC 位址。未送出任何內容。請先為其中一台設定其他 IP 位址。</translation>
    </message>
    <message>
        <source>The command for %1 could not be sent: %2. Nothing reached the device.</source>
        <translation>無法送出給 %1 的指令：%2。裝置未收到任何內容。</translation>
    </message>
    <message>
        <source>the system did not take the datagram</source>
        <translation>系統未接受此資料包</translation>
    </message>
    <message>
        <source>%1 was left out: its row is no longer in the list.</source>
        <translation>已略過 %1：其列已不在清單中。</translation>
    </message>
    <message>
        <source>%1 was left out: its row is no longer selected.</source>
        <translation>已略過 %1：其列已不再選取。</translation>
    </message>
    <message>
        <source>The IP address is not complete: fill in all four fields.</source>
        <translation>IP 位址不完整：請填寫全部四個欄位。</translation>
    </message>
    <message>
        <source>The subnet mask is not complete: fill in all four fields.</source>
        <translation>子網路遮罩不完整：請填寫全部四個欄位。</translation>
    </message>
    <message>
        <source>The gateway is not complete: fill in all four fields (0.0.0.0 for no gateway).</source>
        <translation>閘道不完整：請填寫全部四個欄位（不使用閘道請填 0.0.0.0）。</translation>
    </message>
    <message>
        <source>%1 Correct it, or Cancel to leave the device as it is.</source>
        <translation>%1 請更正，或按「取消」保持裝置不變。</translation>
    </message>
    <message>
        <source>%1 Send it all the same?</source>
        <translation>%1 仍要送出嗎？</translation>
    </message>
    <message>
        <source>The command log cannot be written (%1). Commands still go out, but they are not recorded.</source>
        <translation>無法寫入指令記錄（%1）。指令仍會送出，但不會被記錄。</translation>
    </message>
    <message>
        <source>IP address %1, subnet mask %2, gateway %3</source>
        <translation>IP 位址 %1、子網路遮罩 %2、閘道 %3</translation>
    </message>
    <message>
        <source>MAC %1</source>
        <translation>MAC %1</translation>
    </message>
    <message>
        <source>%1, version %2, as before</source>
        <translation>%1，版本 %2，與先前相同</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>裝置</translation>
    </message>
    <message>
        <source>Address now</source>
        <translation>目前位址</translation>
    </message>
    <message>
        <source>Address after</source>
        <translation>變更後位址</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>%1 devices, %2 to change. Assign sends it; nothing has been sent yet.</source>
        <translation>共 %1 台裝置，%2 台需變更。按「指派」即送出；目前尚未送出任何內容。</translation>
    </message>
    <message>
        <source>The addresses differ from the preview; this is the new one. Press Assign again to send it.</source>
        <translation>位址與預覽不同；這是新的預覽。再按一次「指派」即可送出。</translation>
    </message>
    <message>
        <source>Sending %1 of %2 datagrams...</source>
        <translation>正在傳送第 %1 個資料包，共 %2 個...</translation>
    </message>
    <message>
        <source>Checking the devices: discovery %1 of at most %2...</source>
        <translation>正在檢查裝置：第 %1 次搜尋，最多 %2 次...</translation>
    </message>
    <message>
        <source>%1 of %2 devices verified.</source>
        <translation>已確認 %2 台裝置中的 %1 台。</translation>
    </message>
    <message>
        <source>The undo plan could not be written to %1: %2. Nothing was sent.</source>
        <translation>無法將復原計畫寫入 %1：%2。未送出任何內容。</translation>
    </message>
    <message>
        <source>Nothing can be sent: %1</source>
        <translation>無法送出任何內容：%1</translation>
    </message>
    <message>
        <source>Undo plan: %1</source>
        <translation>復原計畫：%1</translation>
    </message>
    <message>
        <source>Stopped. What was sent is in the undo plan and the command log; Close again to close.</source>
        <translation>已停止。已送出的內容記錄在復原計畫與指令記錄中；再按一次「關閉」即可關閉。</translation>
    </message>
    <message>
        <source>No password was given: nothing was sent.</source>
        <translation>未輸入密碼：未送出任何內容。</translation>
    </message>
    <message>
        <source>Quiet: last seen %1.</source>
        <translation>沉寂：最後一次回應於 %1。</translation>
    </message>
    <message>
        <source>New: first heard %1.</source>
        <translation>新裝置：首次回應於 %1。</translation>
    </message>
    <message>
        <source>Keep Watching could not be remembered in the profile %1: %2.</source>
        <translation>無法將「持續監看」記錄在設定檔 %1 中：%2。</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就緒</translation>
    </message>
    <message>
        <source>Show the information of the procedure and version number
About</source>
        <translation>顯示程式資訊與版本號碼
關於</translation>
    </message>
    <message>
        <source>Exit the application program
Exit</source>
        <translation>結束應用程式
結束</translation>
    </message>
    <message>
        <source>EXT</source>
        <translation>EXT</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>CAP</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>SCRL</translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Switch toolbar</source>
        <translation>顯示或隱藏工具列
切換工具列</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Switch status bar</source>
        <translation>顯示或隱藏狀態列
切換狀態列</translation>
    </message>
    <message>
        <source>Auto arrange。</source>
        <translation>自動排列。</translation>
    </message>
    <message>
        <source>Failed to create empty document.</source>
        <translation>無法建立空白文件。</translation>
    </message>
    <message>
        <source>Please enter no more than %1 characters.</source>
        <translation>請輸入不超過 %1 個字元。</translation>
    </message>
    <message>
        <source>Enter the first address and the subnet mask (a blank gateway means none), then Preview.</source>
        <translation>請輸入起始位址與子網路遮罩（閘道留空表示無閘道），然後按「預覽」。</translation>
    </message>
    <message>
        <source> Not verified: %1.</source>
        <translation> 未驗證：%1。</translation>
    </message>
    <message>
        <source>The assignment is still running. Stop it now? Devices already sent their new address are marked as not confirmed in the list.</source>
        <translation>指派仍在進行中。要立即停止嗎？已送出新位址的裝置會在清單中標示為未確認。</translation>
    </message>
    <message>
        <source>Checking the change sent to %1: waiting for the device to answer with it...</source>
        <translation>正在檢查送至 %1 的變更：等待裝置以新設定回應...</translation>
    </message>
    <message>
        <source> Confirmed: %1.</source>
        <translation> 已確認：%1。</translation>
    </message>
    <message>
        <source> Not confirmed: %1.</source>
        <translation> 未確認：%1。</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> 及其他 %1 台</translation>
    </message>
</context>
<context>
    <name>Toolbar</name>
    <message>
        <source>More Tools</source>
        <translation>更多工具</translation>
    </message>
    <message>
        <source>The toolbar buttons the window has no room for</source>
        <translation>視窗放不下的工具列按鈕</translation>
    </message>
</context>
</TS>
